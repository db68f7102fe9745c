// Named edit styles: how a column is edited. The catalog keeps a style as several rows under one name; the painters and
// the Gridform generators work with one block.
#pragma once

#include "dbi/session.h"

namespace kv {

// DbiAttrEntry::type of a style's rows.
enum class DbiEditStyleKind : std::uint16_t {
    CheckBox = 85,
    RadioButtons = 86,
    DropDownListBox = 87,
    DropDownGridform = 88,
    Edit = 89,
    EditMask = 90,
};

enum class DavMaskType : std::uint8_t {
    None = 0,
    String = 1,
    Number = 2,
    DateTime = 3,
    Date = 4,
    Time = 5,
    Decimal = 10
};

// The flags that decide which rows a style has.
inline constexpr std::uint32_t DBI_STYLE_THREE_STATES = 1U << 30;
inline constexpr std::uint32_t DBI_STYLE_MASK_SPIN = 1U << 29;
inline constexpr std::uint32_t DBI_STYLE_MASK_CODE_TABLE = 1U << 27;

struct DavEditStyleBlock {
    std::string object_name;
    std::uint32_t flags = 0; // the kind's bit in the low byte, its options from bit 19 up
    std::string values;      // the code table: display, tab, data, "/", with a "/" in a value doubled
    std::string drop_down_name;
    std::string display_column;
    std::string data_column;
    std::string spin_range;
    std::string format; // an edit's format or the mask
    std::string style_name;
    bool focus_rectangle = false;
    int drop_down_width = 0;
    int limit = 0; // characters; radio buttons: columns across; edit mask: spin increment
    char accelerator = 0;
    DavMaskType data_type = DavMaskType::None;
};

// Decodes a style of the session's editstyle_hash; nothing when it is unknown or incomplete.
std::optional<DavEditStyleBlock> DBI_EDITSTYLEINFO(const DbiSession& session, std::string_view name);

// Stores a style in one transaction and brings editstyle_hash up to date. The rows of a new style carry counter 1,
// those of a changed one 0.
void DBI_EDITUPDATE(DbiSession& session, std::vector<DbiAttrEntry>& rows);

} // namespace kv
