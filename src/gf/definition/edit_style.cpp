// The bits of the edit-style word.
#include "gf/definition/edit_style.h"

#include <algorithm>

namespace kv {

namespace {

using enum GfEditKind;
using Style = GfEditStyle;

// Packs an edit style into one 32-bit word and unpacks it again, with both directions driven by
// the same two tables. The options sit above this shift and the kind below it: an Edit style that
// is required and upper case gives options 0x8008 and the word 0x80080001.
constexpr int option_shift = 16;

struct OptionBit {
    GfEditKind kind;
    uint16_t bit;
    bool Style::* option;
};

// A bit has meaning only together with its kind: 0x2000 is auto_select for Edit but spin for
// EditMask. An option without a row for the kind, such as focus_rectangle, is not carried by the
// word.
constexpr OptionBit option_bits[] = {
    {Edit, 0x2000, &Style::auto_select},
    {Edit, 0x1000, &Style::password},
    {Edit, 0x0800, &Style::auto_hscroll},
    {Edit, 0x0400, &Style::auto_vscroll},
    {Edit, 0x0200, &Style::hscroll_bar},
    {Edit, 0x0100, &Style::vscroll_bar},
    {Edit, 0x0080, &Style::code_table},
    {Edit, 0x0040, &Style::validate_code},
    {Edit, 0x0020, &Style::display_only},
    {Edit, 0x0010, &Style::nil_is_null},
    {Edit, 0x0008, &Style::required},
    {DropDownList, 0x8000, &Style::sorted},
    {DropDownList, 0x4000, &Style::allow_edit},
    {DropDownList, 0x2000, &Style::auto_hscroll},
    {DropDownList, 0x1000, &Style::vscroll_bar},
    {DropDownList, 0x0800, &Style::show_list},
    {DropDownList, 0x0400, &Style::use_as_border},
    {DropDownList, 0x0080, &Style::nil_is_null},
    {DropDownList, 0x0040, &Style::required},
    {CheckBox, 0x8000, &Style::left_text},
    {CheckBox, 0x4000, &Style::three_state},
    {CheckBox, 0x2000, &Style::three_d},
    {CheckBox, 0x1000, &Style::scale},
    {RadioButtons, 0x8000, &Style::left_text},
    {RadioButtons, 0x4000, &Style::three_d},
    {RadioButtons, 0x2000, &Style::scale},
    {DropDownGridform, 0x8000, &Style::allow_edit},
    {DropDownGridform, 0x4000, &Style::auto_hscroll},
    {DropDownGridform, 0x2000, &Style::vscroll_bar},
    {DropDownGridform, 0x1000, &Style::show_list},
    {DropDownGridform, 0x0200, &Style::hscroll_bar},
    {DropDownGridform, 0x0100, &Style::hsplit_scroll},
    {DropDownGridform, 0x0080, &Style::nil_is_null},
    {DropDownGridform, 0x0040, &Style::required},
    {DropDownGridform, 0x0020, &Style::use_as_border},
    {EditMask, 0x8000, &Style::required},
    {EditMask, 0x4000, &Style::auto_skip},
    {EditMask, 0x2000, &Style::spin},
    {EditMask, 0x1000, &Style::read_only},
    {EditMask, 0x0800, &Style::code_table},
};

// The letter case takes two bits that option_bits must leave free for the same kind. Zeros mean
// that the kind has no case bits: writing adds nothing, and reading gives Any.
struct CaseBits {
    GfEditKind kind;
    uint16_t upper;
    uint16_t lower;
};

// In the order in which a word with several kinds is read.
constexpr CaseBits kinds[] = {
    {Edit, 0x8000, 0x4000},
    {DropDownList, 0x0200, 0x0100},
    {CheckBox, 0, 0},
    {DropDownGridform, 0x0800, 0x0400},
    {RadioButtons, 0, 0},
    {EditMask, 0, 0},
};

} // namespace

uint32_t gf_edit_style_word(const GfEditStyle& style)
{
    uint32_t options = 0;
    for (const OptionBit& entry : option_bits) {
        if (entry.kind == style.kind && style.*entry.option)
            options |= entry.bit;
    }
    // The result is dereferenced unchecked, so every GfEditKind needs a row in kinds.
    const CaseBits& bits = *std::ranges::find(kinds, style.kind, &CaseBits::kind);
    if (style.letter_case != GfCase::Any)
        options |= style.letter_case == GfCase::Upper ? bits.upper : bits.lower;
    return options << option_shift | static_cast<uint32_t>(style.kind);
}

bool gf_set_edit_style_word(GfEditStyle& style, uint32_t word)
{
    // Table order settles a word with several kinds: 0x18 names RadioButtons and DropDownGridform,
    // and is read as the latter.
    const CaseBits* bits = std::ranges::find_if(
        kinds, [&](const CaseBits& entry) { return (word & static_cast<uint32_t>(entry.kind)) != 0; });
    if (bits == std::end(kinds))
        return false;

    const uint32_t options = word >> option_shift;
    style.kind = bits->kind;
    // Options of this kind are cleared as well as set, but fields that belong only to other kinds
    // keep their values. Start from a fresh GfEditStyle if they should have their defaults.
    for (const OptionBit& entry : option_bits) {
        if (entry.kind == style.kind)
            style.*entry.option = (options & entry.bit) != 0;
    }
    // Upper wins if both bits are set.
    if (options & bits->upper)
        style.letter_case = GfCase::Upper;
    else
        style.letter_case = options & bits->lower ? GfCase::Lower : GfCase::Any;
    return true;
}

} // namespace kv
