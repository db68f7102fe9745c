// How a column object is edited. An option that several styles have is one field, whatever the style.
// Options and texts that do not belong to `kind` keep their defaults.
#pragma once

#include "gf/definition/expr.h"

namespace kv {

enum class GfEditKind : uint16_t {
    Edit = 0x01,
    DropDownList = 0x02,
    CheckBox = 0x04,
    RadioButtons = 0x08,
    DropDownGridform = 0x10,
    EditMask = 0x20,
};

enum class GfCase : uint8_t { Any, Upper, Lower };

struct GfEditStyle {
    GfEditKind kind = GfEditKind::Edit;
    GfCase letter_case = GfCase::Any;

    bool allow_edit = false;
    bool auto_hscroll = false;
    bool auto_select = false;
    bool auto_skip = false;
    bool auto_vscroll = false;
    bool code_table = false;
    bool display_only = false;
    bool focus_rectangle = false;
    bool hscroll_bar = false;
    bool hsplit_scroll = false;
    bool left_text = false;
    bool nil_is_null = false;
    bool password = false;
    bool read_only = false;
    bool required = false;
    bool scale = false;
    bool show_list = false;
    bool sorted = false;
    bool spin = false;
    bool three_d = false;
    bool three_state = false;
    bool use_as_border = false;
    bool validate_code = false;
    bool vscroll_bar = false;

    GfAttrRef format; // edit

    GfAttrRef mask; // edit mask
    GfText spin_range;
    int16_t spin_increment = 0;

    GfText text; // check box
    GfText on_value;
    GfText off_value;
    GfText other_value;

    GfText gridform_name; // drop-down Gridform
    GfText display_column;
    GfText data_column;
    int16_t percent_width = 0;
};

// The 32-bit style word, in which images, the catalog, the painters and the masked edit control hold a style:
// the kind in the low half, the options of that kind in the high half.
uint32_t gf_edit_style_word(const GfEditStyle& style);

// Sets the kind and its options. Returns false, and changes nothing, when the word names no kind.
bool gf_set_edit_style_word(GfEditStyle& style, uint32_t word);

} // namespace kv
