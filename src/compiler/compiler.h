// The script compiler: it turns scripts and object source into the declarations and p-code of a group.
//
// A compiler works in one object manager, with which it registers, and which must outlive it.
// Every compile answers false when it recorded any message. Messages gather until they are freed.
#pragma once

#include "objmgr/compiler_services.h"
#include "typedefs/ids.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct CmContext;
struct DbiSession;

enum class CmMessageKind : std::uint8_t { Warning = 1, Error, Fatal, DatabaseWarning };

struct CmErrorEntry {
    CmMessageKind kind = CmMessageKind::Error;
    std::string text;    // as shown: "(0012): Error C0031: Syntax error"
    int line = 0;        // within the script or the block
    int number = 0;      // 31
    std::string detail;  // "Syntax error"
    int source_line = 0; // within the whole source that a block was cut from
    std::string entry;   // the source entry of the group being compiled, "w_main.srw"; empty when none
    std::string library; // and its library's path
    std::string script;  // the block compiled, "clicked event of cb_ok"; empty for a whole source
};

struct CmOptions {
    // Lends the session against which embedded SQL is compiled; null when there is none. It is asked
    // at the first statement of a compile that needs it, and `release` is called when that compile ends.
    std::function<DbiSession*()> connect;
    std::function<void()> release;
    bool dash_identifiers = false; // '-' may continue any name, so "a-b" is one
};

void CM_TERMINATE(CmContext* compiler);

struct CmTerminator {
    void operator()(CmContext* compiler) const { CM_TERMINATE(compiler); }
};
using CmContextPtr = std::unique_ptr<CmContext, CmTerminator>;

// Null when the system types cannot be read.
CmContextPtr CM_INIT_SCRIPT_COMPILER(ObContext& context, CmOptions options = {});
// Moves the compiler to another object manager.
void CM_SET_COMPILER_CONTEXT(CmContext& compiler, ObContext& context);
// The compiler that is registered with the object manager, or null.
CmContext* CM_GET_CURR_THIS(ObContext& context);

// Compiles whole routines, declarations or sections ("on clicked;...end on") for a class of a group.
bool CM_RUN_SCRIPT_COMPILER(CmContext& compiler, ObTypeWord type, ObGroupIndex group, std::string_view text);
// The same without code. An unknown variable is only a warning, and the DBMS checks embedded SQL.
bool CM_COMPILE_SCRIPT(CmContext& compiler, ObTypeWord type, ObGroupIndex group, std::string_view text);
// Compiles the blocks that the pass selects, up to the first that fails, and stores their texts in the
// group. Warnings neither fail it nor reach the error list; they are kept in cm_block_warnings.
bool CM_SRC_BLOCK_COMPILE(
    CmContext& compiler, ObGroupIndex group, std::span<const ObSourceBlock> blocks, CmCompilePass pass);
// Compiles a group anew from its source. On failure the group stays as it was.
bool CM_GROUP_COMPILE(CmContext& compiler, ObGroupIndex group);

const std::vector<CmErrorEntry>& CM_GET_ERROR_LIST(const CmContext& compiler);
// The word that a message's text begins with: "Warning", "Database Warning", "Fatal" or "Error".
std::string_view cm_severity_word(CmMessageKind kind);
// Also empties the warnings of block compiles.
void CM_FREE_ERROR_LIST(CmContext& compiler);
// The warnings that block compiles met since the list was last freed, such as a declaration left out.
const std::vector<CmErrorEntry>& cm_block_warnings(const CmContext& compiler);

struct CmDeclaredStatement {
    std::string text;
    int column_count = 0;
};
// The SQL of a cursor or procedure that is a shared or instance variable of the group, or a global.
std::optional<CmDeclaredStatement> CM_DESCRIBE_STATEMENT(
    CmContext& compiler, ObGroupIndex group, std::string_view name);

// Whether the word, in any letter case, is a keyword of the script language.
bool CM_IS_WORD_RESERVED(std::string_view word);
// The same, for modules that bind the compiler by name when they first need it.
extern "C" bool KV_IsWordReserved(const char* word, std::size_t length);

} // namespace kv
