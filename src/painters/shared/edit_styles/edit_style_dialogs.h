// The six dialogs in which a column's edit style is set: Edit, DropDownListBox, CheckBox, RadioButtons,
// DropDownGridform and EditMask. They all take one request and edit one DavEditStyleBlock.
//
// In painter mode the confirmed block goes back to the caller's column. In catalog mode the style is a named
// one of the extended-attribute catalog, and OK stores it there as rows of kvcatedt; the caller's block is
// not touched. Every entry answers 1 when the user confirmed, and 0 when they cancelled.
#pragma once

#include "dbi/edit_style.h"
#include "platform/types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kv {

struct SysPainterContext;
struct ObContext;

// The kind bit of a style word, in its low byte.
enum class DavStyleKind : std::uint32_t {
    Edit = 0x01,
    DropDownListBox = 0x02,
    CheckBox = 0x04,
    RadioButtons = 0x08,
    DropDownGridform = 0x10,
    EditMask = 0x20,
};

constexpr std::uint32_t dav_style_bit(int bit)
{
    return std::uint32_t{1} << bit;
}

inline constexpr std::uint32_t dav_style_kind_mask = 0xFF;

constexpr bool dav_style_is(std::uint32_t flags, DavStyleKind kind)
{
    return (flags & dav_style_kind_mask) == static_cast<std::uint32_t>(kind);
}

// The option bits of each kind.
namespace dav_edit {
inline constexpr std::uint32_t upper = dav_style_bit(31), lower = dav_style_bit(30), auto_select = dav_style_bit(29),
                               password = dav_style_bit(28), auto_hscroll = dav_style_bit(27),
                               auto_vscroll = dav_style_bit(26), hscroll_bar = dav_style_bit(25),
                               vscroll_bar = dav_style_bit(24), code_table = dav_style_bit(23),
                               validate_code = dav_style_bit(22), display_only = dav_style_bit(21),
                               empty_is_null = dav_style_bit(20), required = dav_style_bit(19);
}
namespace dav_list {
inline constexpr std::uint32_t sorted = dav_style_bit(31), allow_edit = dav_style_bit(30),
                               auto_hscroll = dav_style_bit(29), vscroll_bar = dav_style_bit(28),
                               show_list = dav_style_bit(27), show_arrow = dav_style_bit(26), upper = dav_style_bit(25),
                               lower = dav_style_bit(24), empty_is_null = dav_style_bit(23),
                               required = dav_style_bit(22);
}
namespace dav_check {
inline constexpr std::uint32_t left_text = dav_style_bit(31), three_states = dav_style_bit(30),
                               three_d = dav_style_bit(29), scale = dav_style_bit(28);
}
namespace dav_radio {
inline constexpr std::uint32_t left_text = dav_style_bit(31), three_d = dav_style_bit(30), scale = dav_style_bit(29);
}
namespace dav_gridform {
inline constexpr std::uint32_t allow_edit = dav_style_bit(31), auto_hscroll = dav_style_bit(30),
                               vscroll_bar = dav_style_bit(29), show_list = dav_style_bit(28),
                               upper = dav_style_bit(27), lower = dav_style_bit(26), hscroll_bar = dav_style_bit(25),
                               hsplit_scroll = dav_style_bit(24), empty_is_null = dav_style_bit(23),
                               required = dav_style_bit(22), show_arrow = dav_style_bit(21);
}
namespace dav_mask {
inline constexpr std::uint32_t required = dav_style_bit(31), auto_skip = dav_style_bit(30), spin = dav_style_bit(29),
                               read_only = dav_style_bit(28), code_table = dav_style_bit(27);
}

// Control mode: tells whether a name that the user typed for the control may be taken. It shows its own
// message when it refuses.
using DavNameCheck = std::function<bool(const std::string& name)>;

inline constexpr std::size_t dav_style_name_limit = 30;

struct DavEditStyleRequest {
    const SysPainterContext* environment = nullptr;
    // The connection whose catalog the dialogs offer and store in; the environment's when not given.
    DbiSession* session = nullptr;
    std::uint32_t mode_flags = 0; // read by the Edit Styles manager only
    std::string caption;          // of the message boxes
    std::string table_name;
    std::string column_name;
    // Painter mode: the column's style, which holds the new one after OK. Catalog mode: unused.
    DavEditStyleBlock* block = nullptr;
    bool catalog_mode = false;
    bool new_style = false;          // catalog mode: a style is created rather than edited
    bool named_style_chosen = false; // while the controls show a catalog style chosen by name
    // Catalog mode: the style to edit, and after a confirmed new style its name. Painter mode: the name
    // last chosen in the name box.
    std::string style_name;
    bool control_mode = false; // the Edit Mask dialog serves a window's EditMask control
    // Whose library search list the DropDownGridform dialog offers objects from; none offers none.
    const ObContext* object_manager = nullptr;
};

int PDXCOLEDITDIALOG(HWND parent, DavEditStyleRequest& request);
int PDXCOLEDITCOMBODIALOG(HWND parent, DavEditStyleRequest& request);
int PDXCOLEDITCHECKDIALOG(HWND parent, DavEditStyleRequest& request);
int PDXCOLEDITRADIODIALOG(HWND parent, DavEditStyleRequest& request);
int PDXCOLEDITGFDIALOG(HWND parent, DavEditStyleRequest& request);
int PDXCOLEDITMASKDIALOG(HWND parent, DavEditStyleRequest& request);
// The window painter's EditMask control: no catalog, and the name, when editable, is checked on OK.
int PDOCOLEDITMASKDIALOG(HWND parent, DavEditStyleRequest& request, DavNameCheck name_check, bool name_editable);

} // namespace kv
