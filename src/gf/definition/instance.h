// One live Gridform: its definition, its rows and, once it is shown, its window.
// Whoever calls out to a script or a parent window holds the instance by a GfHandle meanwhile.
#pragma once

#include "gf/definition/definition.h"
#include "gf/definition/expr_compiler.h"
#include "platform/types.h"

namespace kv {

struct GfData;
struct GfWindowState;

struct GfInstance : GfDefinition, std::enable_shared_from_this<GfInstance> {
    GfInstance();

    std::shared_ptr<GfData> data;        // never null
    std::shared_ptr<GfWindowState> view; // made by the window
    HWND window;                         // none before it is created and after it is destroyed

    ObContext* owner_context = nullptr;    // for script functions; null outside an application
    std::vector<std::string> library_list; // where drop-down Gridforms and pictures are looked for
    bool quiet_expression_errors = false;  // a drop-down child shows no box for a bad expression
    // Shown on a design surface, with the definition: graphs show built-in sample data instead of the rows, and
    // computed fields their expressions, named or not, and blobs the word "Blob".
    bool design_surface = false;
};

using GfHandle = std::shared_ptr<GfInstance>;

// The symbol table of the instance's present columns and groups. It costs a pass over the columns.
GfExprSymbols gf_build_expr_symbols(const GfInstance& instance);

// Compiles a text for the instance, and shows the error, if there is one, in a message box. Integers and formats
// are read as a default, a tab and an expression; the other kinds as an expression.
std::shared_ptr<GfAttr> gf_compile_expr(const GfInstance& instance, std::string_view text, GfAttrKind kind);

// The longest text that a root's value can have, as far as the compiler can tell.
int32_t gf_get_expr_length(const GfInstance& instance, const GfAttr& root);

} // namespace kv
