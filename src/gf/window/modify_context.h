// The state of one Modify call, and its statements.
//
// Statements apply one after the other and there is no undo. A statement that fails throws GfSyntaxError. What is
// costly to bring up to date is noted here and done once at the end, whether or not a statement failed. A script
// may destroy the window during any call to it, so `instance.window` is asked anew each time.
#pragma once

#include "gf/definition/clause_reader.h"

namespace kv {

struct GfModifyContext : GfCompileContext {
    GfModifyContext(GfInstance& target, Tokenizer& source);

    std::vector<GfObjectRef> changed_editors;
    bool needs_relayout = false;
    bool needs_label_layout = false;
    bool needs_grid_positions = false;
    bool needs_grid_rebuild = false;
    bool needs_aggregates = false;

    // Reads and compiles the value of an attribute held as a GfAttrRef. With `empty_is_none` an empty text is no
    // value: null.
    GfAttrRef read_value(GfForm form, bool empty_is_none = false);

    // Reads a value of any form into its field.
    void assign(const GfAttribute& attribute);

    void note_editor(const GfObjectRef& object);
    void redraw(GfObject& object);
    void redraw_all();
    void reset_pointer(); // so that a changed pointer attribute shows at once
};

GfObjectRef gf_hold_object(const GfObject& object);

// Each starts before its "=".
void gf_modify_gridform_attr(GfModifyContext& context, std::string_view path);

// Each starts after its "=". A column need not have an object.
void gf_modify_object_attr(GfModifyContext& context, const GfObjectRef& object, std::string_view path);
void gf_modify_column_attr(GfModifyContext& context, const GfObjectRef& object, std::string_view path, int number);

// Each starts after its command word.
void gf_modify_create(GfModifyContext& context);
void gf_modify_destroy(GfModifyContext& context);
void gf_modify_table(GfModifyContext& context);

} // namespace kv
