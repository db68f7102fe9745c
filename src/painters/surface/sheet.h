// The block of one painter sheet: what it paints, its controls, its windows and its modes.
//
// A sheet is found from any of its windows, never from a module-wide current sheet, because modal
// loops let several sheets run in turn. The block lives as long as the sheet's main window.
#pragma once

#include "frame/objects/object_records.h"
#include "frame/painter_requests.h"
#include "frame/sheets.h"
#include "painters/surface/edit_state.h"
#include "painters/surface/records.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace kv {

enum class KvwsBarPlacement : std::int16_t {
    Frame = 0,
    Painter = 1,
    Hidden = 2,
};

// The six text style buttons, in their order on the bar.
enum KvwsStyleButton : int {
    kvws_button_bold,
    kvws_button_italic,
    kvws_button_underline,
    kvws_button_left,
    kvws_button_center,
    kvws_button_right,
    kvws_style_button_count
};

// A shell painter's wish to be told when a sheet it opened closes: the command to post again, and the
// slot that the linked sheet's result fills.
struct KvwsPendingLink {
    int command = 0;
    std::string result;
};

struct KvwsSheet;

// The VBX support that a sheet's hosted controls need while they are painted: taken when the sheet
// starts and given back when it ends, after the controls, which give their VBX controls back first.
class KvwsVbxHold {
public:
    KvwsVbxHold();
    ~KvwsVbxHold();
    KvwsVbxHold(const KvwsVbxHold&) = delete;
    KvwsVbxHold& operator=(const KvwsVbxHold&) = delete;

private:
    bool held_;
};

// Asks for the name and library to save under, as the object dialogs' Save does: given the current
// ones unless the object is untitled, and whether this is a plain save.
using KvwsSaveDialog = std::function<PlSaveSelection(
    KvwsSheet& sheet, std::optional<std::string_view> name, std::optional<std::string_view> library, bool plain)>;

struct KvwsSheet : SysSheetData {
    KvwsVbxHold vbx_hold; // first, so that it goes last
    std::array<bool, kvws_style_button_count> style_pressed{};
    bool default_3d = false;
    bool grid_on = true;
    bool grid_show = false;
    bool selection_busy = false;
    bool toolbar_move_busy = false;
    bool preview = false;
    bool tab_order_mode = false;
    bool modified = false;
    bool show_invisibles = false;
    std::string user_object_to_place; // the class that the User Object tool places next
    HINSTANCE module;
    HCURSOR cross_cursor;
    HFONT sheet_font;
    HICON sheet_icon;
    HPEN tracking_pen;
    HWND caller_sheet; // the sheet that opened this one to work for it
    HWND color_bar;
    HWND text_box;
    HWND face_box;
    HWND size_box;
    HWND painter_window;
    HWND surface;
    HWND sheet_window; // the frame's sheet, parent of the main window
    HWND linked_sheet; // a sheet this one opened and waits for
    HWND toolbar;
    std::array<HWND, kvws_style_button_count> style_buttons{};
    std::array<HWND, 3> frame_style_controls{};
    HWND main_window;
    HWND frame_color_bar;
    HWND status_window;
    POINT surface_origin{};
    SIZE handle_size{};
    int current_tool = kvws_tool_select;
    int style_bar_item_height = 0;
    int sizing_guard = 0;
    SIZE saved_size{};
    int grid_x = 8;
    int grid_y = 8;
    int script_command = 1414;
    KvwsBarPlacement color_bar_placement = KvwsBarPlacement::Frame;
    KvwsBarPlacement style_bar_placement = KvwsBarPlacement::Frame;
    int pending_command = 0;
    std::string vbx_library_name; // left by a new VBX user object for the factory
    std::string vbx_class_name;
    ObClassId found_class;
    ObTypeWord new_object_class = no_type;
    ObGroupIndex embedded_group = no_group;
    ObInstanceRef instance; // only while an object is being opened
    POINT last_mouse_point{};
    SysPainterContext* painter_context = nullptr;
    KvwsPainterKind kind = KvwsPainterKind::Window;
    KvwsMainObject main_object;
    // Cleared when the control goes, so that no mode keeps a node that is gone.
    KvwsControl* current_drawing_object = nullptr;
    KvwsControl* styled_control = nullptr;
    KvwsControl* sized_control = nullptr;
    KvwsControlList controls; // back to front
    std::vector<KvwsControl*> selection;
    std::shared_ptr<void> shell_block; // the shell painter's own record
    FnRecordList runtime_chain;        // from the runtime, until converted
    std::unique_ptr<KvwsPendingLink> pending_link;
    // A script line that message 1088 named while the object was still being opened.
    std::optional<std::pair<int, SysScriptLine>> waiting_script_line;
    std::unique_ptr<PsVariablesWaiting> declaring; // the variables dialog's, while SQL is pasted into it
    WNDPROC shell_procedure = nullptr;
    HMENU popup_menus[8]{};
    KvwsSaveDialog save_dialog;
    std::vector<CmErrorEntry> last_errors; // of the last save's compile
    KvwsEditState edit;                    // the hand editing of the surface

    // The painter context's object manager, compiler and run context.
    ObContext& objects() const { return *painter_context->ob_context; }
    CmContext& compiler() const { return *painter_context->compiler; }
    RtContext& runtime() const { return *painter_context->runtime; }

    KvwsControl* find_control(std::string_view name) const;
    KvwsControl* find_control(HWND window) const;
    bool is_user_object_sheet() const { return kind == KvwsPainterKind::UserObject; }
    // The system class of what the sheet paints: user objects, or windows for windows and forms.
    ObTypeWord painted_class() const { return is_user_object_sheet() ? class_user_object : class_window; }
};

// The property of a sheet's main window that holds its block.
inline constexpr std::string_view kvws_sheet_property = "kvws.sheet";

// The sheet of a window: its main window, the surface, a control or any window within them.
KvwsSheet* kvws_find_sheet(HWND window);
// Makes the sheet findable from its main window, or forgets it with null.
void kvws_attach_sheet(HWND main_window, KvwsSheet* sheet);

} // namespace kv
