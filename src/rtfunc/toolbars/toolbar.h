// The toolbar of an MDI frame: groups of picture buttons and controls that dock at the sides of the
// MDI client or float over it. Runtime frames build theirs from menus (frame_toolbar.h); the
// development environment drives these functions itself.
//
// Groups of one name are alternatives for one place, and only one of them shows at a time. A call
// with an unknown group id or command changes nothing.
#pragma once

#include "objmgr/value.h"
#include "platform/gdi/scoped.h"
#include "rtfunc/windows/gdi_cache.h"

#include <optional>

namespace kv {

struct RtContext;

using FnToolAlignment = sys::ToolBarAlignment;

// What the toolbar tells its frame, as the code of a WM_COMMAND whose word is mostly a group id. A
// button sends its command, and WM_MENUSELECT while it is held, as a menu item does.
enum class FnToolbarNotice : std::uint16_t {
    Shown = 100,
    Hidden,
    DockedLeft,
    DockedRight,
    DockedTop,
    DockedBottom,
    FloatPlaced,
    DragBegun,
    DragEnded,
    Customize,
    TextMode,      // the word is the new mode
    MenuSelection, // the word is an FnToolbarMenuSelection
    DoubleClick,
};

enum class FnToolbarMenuSelection : std::uint16_t { None, Group, Alignment, Customize, ShowText };

// Flags of a toolbar.
inline constexpr unsigned toolbar_customizable = 1;
inline constexpr unsigned toolbar_frame_arranges = 2; // the frame's resize script places the MDI client

// Flags of a group.
inline constexpr unsigned tool_group_momentary = 1; // a button comes up again after its click
inline constexpr unsigned tool_group_exclusive = 2; // pressing a button releases the others
inline constexpr unsigned tool_group_has_control = 4;

// For FN_TOOLBARSIZE.
inline constexpr unsigned tool_size_keep_bars = 1;
inline constexpr unsigned tool_size_redraw = 2;
inline constexpr unsigned tool_size_keep_client = 4;

// For FN_TOOLGROUPREPLACE.
inline constexpr unsigned tool_replace_layout = 1;
inline constexpr unsigned tool_replace_enable = 2;

// The command of a gap between buttons.
inline constexpr int tool_space = -1;

struct FnToolbarMetrics {
    SIZE cell{38, 30}; // a column of a vertical bar, a row of a horizontal one
    SIZE button{24, 22};
    SIZE margin{6, 3};
    SIZE space{6, 4};
    SIZE picture{16, 15};
    POINT picture_offset{4, 3};
};

struct FnToolItem {
    int command = tool_space; // or a control's id
    RECT place;
    bool visible = true;
    bool pressed = false;
    bool disabled = false;
    std::string text;
    Cached<HBITMAP> up_picture;
    Cached<HBITMAP> down_picture;
    HWND control;
    // A control is shown when its bar is placed: the first time, and after the bar took it off while it showed.
    // Otherwise it stays as its owner has it, shown or hidden.
    bool shows_with_bar = true;
    bool stretch = false;
    int order = 0;
    int spaces = 0;
    ObInstanceRef menu_item;

    bool is_space() const { return !control && command == tool_space; }
    bool is_shown_button() const { return visible && !control && command != tool_space; }
};

struct FnToolGroupDesc {
    int group_class = 0; // chosen by the owner
    bool visible = false;
    FnToolAlignment alignment{};
    FnToolAlignment docked_alignment{}; // before it last floated
    RECT floating_rect;                 // in the frame's client area; without a size, one is computed
    std::string name;
    unsigned flags = 0;
};

struct FnToolGroup : FnToolGroupDesc {
    int id = 0;
    bool in_use = true;
    HWND window;  // none while it is hidden or waits behind an alternative
    RECT band;    // its strip of the window
    RECT buttons; // the part of that which its items take
    std::vector<FnToolItem> items;
    // Counts the times its items were replaced as a whole, as when another sheet fills it: a button held down
    // across that is gone, whatever button now has its command.
    unsigned fillings = 0;

    bool floats() const { return alignment == FnToolAlignment::Floating; }
    bool is_vertical() const
    {
        return alignment == FnToolAlignment::DockLeft || alignment == FnToolAlignment::DockRight;
    }
};

using FnToolGroupRef = std::shared_ptr<FnToolGroup>;

struct FnToolControlDesc {
    std::string class_name;
    std::uint32_t style = 0;
    SIZE size; // without one, the control is stretched along the bar
    int id = 0;
};

struct FnToolbar : std::enable_shared_from_this<FnToolbar> {
    RtContext* run = nullptr; // null for the environment's frame
    HWND frame;
    HWND client;
    int bottom_reserve = 0; // kept free for the MicroHelp line
    unsigned flags = 0;
    std::vector<FnToolGroupRef> groups;  // in order of creation
    std::vector<FnToolGroupRef> stacked; // those that have a window, in the order they lie in it
    std::size_t cursor = 0;              // of FN_TOOLGROUPNEXT
    bool frame_active = false;
    ObInstanceRef button_item; // the menu item of the button whose message the frame is handling

    FnToolbarMetrics metrics;
    bool text_mode = false;
    SIZE text_extent;
    SIZE picture_extent;
    Owned<HFONT> text_font;
    Owned<HFONT> caption_font;
    Owned<HFONT> control_font;
};

std::shared_ptr<FnToolbar> FN_TOOLBARINIT(RtContext& run, HWND client, int bottom_reserve);
// Destroys its groups and their windows.
void FN_TOOLBARUNINIT(FnToolbar& toolbar);
unsigned FN_TOOLBARSETFLAGS(FnToolbar& toolbar, unsigned flags);
// Buttons with text are made to fit the samples. What is empty takes its default; the bitmap is deleted.
void FN_TOOLBARSETFONT(FnToolbar& toolbar, std::string_view face = {}, int height = 0, HBITMAP sample_picture = {},
    std::string_view sample_text = {});
void FN_TOOLBARSHOWTEXT(FnToolbar& toolbar, bool text_mode);
bool FN_TOOLBARTEXTMODE(const FnToolbar& toolbar);
// Shares the frame's client area among the docked bars and the MDI client.
void FN_TOOLBARSIZE(FnToolbar& toolbar, unsigned flags);
void FN_TOOLBARSIZEFLOAT(FnToolbar& toolbar, int id);
// Fits a floating group's window to the buttons that it has now, keeping its width; nothing for a group
// that is docked or hidden.
void FN_TOOLBARREFITFLOAT(FnToolbar& toolbar, int id);
void FN_TOOLBARACTIVATE(FnToolbar& toolbar, bool active);
// Draws the buttons again, each greyed or not as the frame's menu now says, after what the menu
// follows has changed.
void FN_TOOLBARREDRAWSTATES(FnToolbar& toolbar);

// The new group's id.
int FN_TOOLGROUPCREATE(FnToolbar& toolbar, const FnToolGroupDesc& description);
// An alternative whose class lies in the range takes its place.
void FN_TOOLGROUPDESTROY(FnToolbar& toolbar, int id, int lowest_class, int highest_class);
void FN_TOOLGROUPSHOW(FnToolbar& toolbar, int id, bool visible, bool notify);
// A group with a control lies only at the top or the bottom.
void FN_TOOLGROUPMOVE(FnToolbar& toolbar, int id, FnToolAlignment alignment);
// Puts the group in the place of the alternative that is in use.
void FN_TOOLGROUPREPLACE(FnToolbar& toolbar, int id, unsigned flags);
// Takes all its items away.
bool FN_TOOLGROUPREMOVE(FnToolbar& toolbar, int id);
// Releases its pressed buttons.
void FN_TOOLGROUPRESET(FnToolbar& toolbar, int id);
void FN_TOOLGROUPENABLE(FnToolbar& toolbar, int id, bool enable);
int FN_TOOLGROUPSETCLASS(FnToolbar& toolbar, int id, int group_class);
HWND FN_TOOLGROUPFIND(FnToolbar& toolbar, int id);
FnToolGroupDesc FN_TOOLGROUPINFO(FnToolbar& toolbar, int id);
// The ids of the groups in use, then 0.
int FN_TOOLGROUPFIRST(FnToolbar& toolbar);
int FN_TOOLGROUPNEXT(FnToolbar& toolbar);

// New items show after the next layout, and the pointer holds until the next is added. Without the
// name of a stock picture, a button has the picture that goes with its command.
FnToolItem* FN_TOOLITEMADDBITMAP(
    FnToolbar& toolbar, int id, int command, std::string_view text, std::string_view picture = {});
FnToolItem* FN_TOOLITEMADDCONTROL(FnToolbar& toolbar, int id, const FnToolControlDesc& description);
void FN_TOOLITEMREPLACE(
    FnToolbar& toolbar, int id, int command, int new_command, std::string_view text, std::string_view picture = {});
// Whether the button was pressed before, or is now: 1 or 0, or not_found.
int FN_TOOLITEMSETSTATE(FnToolbar& toolbar, int id, int command, bool pressed);
int FN_TOOLITEMGETSTATE(FnToolbar& toolbar, int id, int command);
bool FN_TOOLITEMDISABLED(FnToolbar& toolbar, int id, int command);
HWND FN_TOOLITEMHANDLE(FnToolbar& toolbar, int id, int command);
int FN_TOOLITEMCOMP(const FnToolItem& a, const FnToolItem& b);

SIZE FN_TOOLITEMGETEXTENTS(const FnToolbar& toolbar);
// The image of a released button, for the caller to delete.
HBITMAP FN_TOOLITEMGETBITMAP(const FnToolbar& toolbar, int command, std::string_view text);
HBITMAP fn_make_stock_button_bitmap(const FnToolbar& toolbar, HBITMAP picture, std::string_view text);
// A button without text, with a stock picture or a picture file.
void FN_TOOLITEMDRAWSTOCK(HDC dc, int x, int y, std::string_view picture);
// Sends the message with the name of each stock picture as its text. Answers one more than their number.
int FN_TOOLITEMLISTSTOCK(HWND window, unsigned message);

} // namespace kv
