// What the menu painter leaves to others or shows beside its sheet: item scripts, functions and
// structures in their painters, the declaration dialogs, the tags of all items, the preview of the
// menu on a window of its own, and the Toolbar Item dialog.
#include "painters/menu/menu_painter.h"

#include "frame/current_application.h"
#include "frame/messages.h"
#include "frame/objects/tag_dialog.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/kit/kit.h"
#include "painters/script/dialogs/declarations.h"
#include "painters/script/sheet.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/toolbars/toolbar.h"

#include <algorithm>

namespace kv {
namespace {

// The callback holds the sheet's window, not a reference to the sheet. A painter may call it long
// after it was opened, so the data is looked up at that moment, and a sheet that is gone by then
// makes the call do nothing.
std::function<void()> marks_modified(PmSheetData& sheet)
{
    const HWND window = sheet.painter_window;
    return [window] {
        if (PmSheetData* data = sys_sheet_data<PmSheetData>(nullptr, window))
            data->modified = true;
    };
}

// Takes the result of SYS_OPEN_PAINTER as it comes. A null child still overwrites child_painter,
// so a failed opening leaves no old handle behind. A real child gets the focus and then learns
// through sysm_link which sheet window it works for.
void link_child(PmSheetData& sheet, HWND child)
{
    sheet.child_painter = child;
    if (child) {
        SetFocus(child);
        SendMessage(child, sysm_link, sheet.sheet_window.value);
    }
}

// Without an application the result is an empty id, which pm_declare tests with is_none() before
// it opens the dialog for global variables.
ObClassId global_class(PmSheetData& sheet)
{
    return sheet.context->application ? sheet.context->application->class_id : ObClassId{};
}

// The preview.

int painter_counter = 0;

LRESULT preview_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

void gray_or_restore(PmSheetData& sheet, bool gray)
{
    // The menu is asked for anew on each call, so nothing about it has to be remembered between
    // graying and restoring.
    const HMENU bar = SYS_GET_SHEET_MENU(*sheet.context, sheet.sheet_window);
    if (!bar)
        return;
    // This switches the whole menu, the preview command included. The lines for gray below must
    // come after it, since they give that one command back.
    sys_set_whole_sheet_menu(bar, !gray);
    // The popup with the preview command is found by its first entry, because it can stand at
    // position 2 or at 3. If neither matches, design stays -1 and the function ends after the
    // message.
    int design = -1;
    for (const int position : {2, 3})
        if (GetMenuItemID(GetSubMenu(bar, position), 0) == pm_command_preview)
            design = position;
    if (design < 0) {
        pm_message_box(sheet, sheet.painter_window, "Menu bar error", MB_OK);
        return;
    }
    const HMENU popup = GetSubMenu(bar, design);
    // While the preview is open, its own command has to stay enabled, or the user could not end
    // the preview from the menu. Both the popup on the bar and the entry inside it need this.
    if (gray) {
        EnableMenuItem(bar, design, MF_BYPOSITION | MF_ENABLED);
        EnableMenuItem(popup, pm_command_preview, MF_BYCOMMAND | MF_ENABLED);
    }
    CheckMenuItem(popup, pm_command_preview, MF_BYCOMMAND | (gray ? MF_CHECKED : MF_UNCHECKED));
    // A change to the top level of a menu bar shows on the screen once the bar is drawn again.
    DrawMenuBar(sheet.context->frame);
}

// The list holds plain pointers into the menu's item tree, so the items must stay alive while the
// preview is open. WM_DESTROY in preview_procedure empties it.
void add_toolbar_entry(PmSheetData& sheet, PmMenuItem& item)
{
    if (item.toolbar_item_name && !item.toolbar_item_name->empty() && item.visible)
        sheet.preview_toolbar_items.push_back(&item);
}

// Builds the menu from the item tree and, on the same walk, collects the toolbar entries that
// paint_preview draws. Items of the bar without text or not visible are left out together with all
// that lies below them, so their toolbar entries are missing too.
HMENU build_preview_menu(PmSheetData& sheet)
{
    const HMENU bar = CreateMenu();
    sheet.preview_toolbar_items.clear();
    for (PmMenuItem* item = sheet.header->first_item.get(); item; item = item->next.get()) {
        if (!item->text || !item->visible)
            continue;
        // A null popup means that the item has nothing below it, and it then becomes a plain
        // entry. Its command id is 0, as are those of the entries deeper down, so a choice in the
        // preview leads to no command of the menu.
        const HMENU popup = pm_build_preview_popup(sheet, *item);
        if (popup)
            AppendMenu(bar, (item->menu_state & (MF_GRAYED | MF_CHECKED)) | MF_POPUP, popup, *item->text);
        else
            AppendMenu(bar, item->menu_state & (MF_GRAYED | MF_CHECKED), 0, *item->text);
    }
    // The entries were collected in menu order. A stable sort keeps that order among equal
    // numbers: A with 2, B with 1 and C with 2 come out as B, A, C.
    std::stable_sort(sheet.preview_toolbar_items.begin(), sheet.preview_toolbar_items.end(),
        [](const PmMenuItem* a, const PmMenuItem* b) { return a->toolbar_item_order < b->toolbar_item_order; });
    return bar;
}

void paint_preview(HWND window, PmSheetData& sheet)
{
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even when there are no toolbar items. They mark the window as
    // painted; without them Windows would go on sending WM_PAINT.
    const HDC dc = BeginPaint(window, paint);
    if (!sheet.preview_toolbar_items.empty()) {
        const RECT client = GetClientRect(window);
        FillRect(dc, client, GetSysColorBrush(COLOR_BTNFACE));
        const int height = 30;
        MoveToEx(dc, 0, height - 2 * GetSystemMetrics(SM_CYBORDER));
        LineTo(dc, client.right, height - 2 * GetSystemMetrics(SM_CYBORDER));
        // The space of an item is added before its picture, in steps of 6 pixels. With a border 1
        // pixel wide, a first item with space 0 is drawn at 4, x moves on by 23 to 27, and a
        // second item with space 1 is drawn at 33.
        int x = 4;
        for (const PmMenuItem* item : sheet.preview_toolbar_items) {
            x += item->toolbar_item_space * 6;
            FN_TOOLITEMDRAWSTOCK(dc, x, 3, *item->toolbar_item_name);
            x += 24 - GetSystemMetrics(SM_CXBORDER);
        }
    }
    EndPaint(window, paint);
}

LRESULT preview_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The window's extra bytes hold the sheet from WM_CREATE on. Windows sends some messages
    // before that, and for these the pointer is null, which is why the cases below test it.
    PmSheetData* sheet = from_lparam<PmSheetData>(GetWindowLong(window, 0));
    switch (message) {
    case WM_CREATE: {
        // The sheet arrives as the last argument of CreateWindow in pm_toggle_preview. It is
        // stored first, so that later messages find it, and the menu is built before CreateWindow
        // returns.
        const auto* create = from_lparam<CREATESTRUCT>(lParam);
        sheet = static_cast<PmSheetData*>(create->lpCreateParams);
        SetWindowLong(window, 0, to_lparam(sheet));
        SetMenu(window, build_preview_menu(*sheet));
        return 0;
    }
    // Every way to end the preview comes through here: Esc, the close box and the menu command.
    // The undoing of pm_toggle_preview therefore belongs in this case: the handle and the toolbar
    // list are cleared, the menu restored, and the hidden sheet shown and made active again.
    case WM_DESTROY:
        if (sheet) {
            sheet->preview_window = {};
            sheet->preview_toolbar_items.clear();
            gray_or_restore(*sheet, false);
            ShowWindow(sheet->sheet_window, SW_SHOW);
            SendMessage(sheet->context->mdi_client, WM_MDIACTIVATE, sheet->sheet_window.value);
        }
        return 0;
    case WM_PAINT:
        if (sheet) {
            paint_preview(window, *sheet);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam for itself, so they are masked off before the
        // comparison. The preview has a minimize box, but using it has no effect.
        if ((wParam & 0xFFF0) == SC_MINIMIZE)
            return 0;
        break;
    case WM_KEYDOWN:
        // Esc ends the preview, as closing its window does.
        if (wParam == VK_ESCAPE) {
            // The message is posted, so the key is dealt with before the window goes.
            // DefWindowProc answers WM_CLOSE by destroying the window, which leads to WM_DESTROY
            // above.
            PostMessage(window, WM_CLOSE);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The Toolbar Item dialog.

enum ToolbarControl : int {
    tb_picture = 7403,
    tb_down_picture = 7404,
    tb_text = 7405,
    tb_space = 7406,
    tb_order = 7407,
    tb_visible = 7408,
    tb_down = 7409,
    tb_change = 7410,
    tb_change_down = 7411,
    tb_help = 7402,
    // The ids with pic_ belong to the picture dialog, those with tb_ to the Toolbar Item dialog.
    // tb_help is answered by the procedures of both.
    pic_stock = 7412,
    pic_name = 7413,
    pic_preview = 7401,
};

DialogTemplate toolbar_template()
{
    using namespace dlg;
    return {"Toolbar Item",
        with_buttons(
            column({grid({{label("&Picture:"), edit(tb_picture).width(28)},
                        {label("&Down Picture:"), edit(tb_down_picture).width(28)},
                        {label("&Text:"), edit(tb_text).width(28)}, {label("&Space Before:"), edit(tb_space).width(6)},
                        {label("&Order:"), edit(tb_order).width(6)}}),
                row({check(tb_visible, "&Visible"), check(tb_down, "D&isplay Down")})}),
            {ok(), cancel(), button(tb_change, "&Change Picture..."), button(tb_change_down, "Ch&ange Down Picture..."),
                button(tb_help, "&Help")})};
}

// The open-file dialog's own controls, with the picture's name, the stock pictures and the preview.
DialogTemplate picture_template()
{
    using namespace dlg;
    return {"Select Toolbar Item Picture",
        file_dialog::layout("&Picture Files:",
            {captioned("Picture &Name:", edit(pic_name).width(30)),
                row({captioned("&Stock Pictures:", list(pic_stock).width(22).lines(6)),
                    control(pic_preview, "Button").pixels(38, 30)})},
            {})};
}

// Carries the name into the picture dialog and the answer out of it. It lives on the stack of
// choose_picture, and the dialog reaches it through a pointer, so it must outlast the dialog.
struct PictureChoice {
    std::string name;
    SysPainterContext* context = nullptr;
    bool chosen = false;
};

// Takes off the spaces at the end, so that a field with nothing but spaces counts as empty and no
// picture is drawn for it. Spaces at the front and inside stay.
std::string trimmed_name(HWND dialog)
{
    std::string name = GetDlgItemText(dialog, pic_name);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// The file chosen in the list, as a full path with its name lower-cased.
void take_file(HWND dialog)
{
    const HWND files = GetDlgItem(dialog, file_dialog::file_list);
    const int index = static_cast<int>(SendMessage(files, LB_GETCURSEL));
    // With nothing selected the list box answers LB_ERR, which is -1, and the name field keeps its
    // text.
    if (index < 0)
        return;
    // A folder that already ends in a slash, as a root does, gets no second one: "/" with "a.bmp"
    // gives "/a.bmp", and "/pics" gives "/pics/a.bmp".
    std::string folder = GetDlgItemText(dialog, file_dialog::folder_text);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::string file = list_text(files, index);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can have for letters beyond ASCII.
    std::ranges::transform(file, file.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SetDlgItemText(dialog, pic_name, folder + file);
}

void on_picture_init(HWND dialog, PictureChoice& choice)
{
    SYS_INIT_DIALOG(choice.context, dialog);
    // The list box and the message that adds a line to it are handed over together, so the stock
    // names are filled in by the callee.
    FN_TOOLITEMLISTSTOCK(GetDlgItem(dialog, pic_stock), LB_ADDSTRING);
    ShowWindow(GetDlgItem(dialog, pic_preview), SW_HIDE);
    // The dialog's own file type and file name controls are hidden, since pic_name takes the place
    // of the name field and there is a single file type.
    for (const int id : {file_dialog::type_combo, file_dialog::name_edit, file_dialog::type_label})
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    SendDlgItemMessage(dialog, pic_name, EM_LIMITTEXT, 254);
    // An exclamation mark in the name marks a stock picture, and its absence a file;
    // choose_picture makes the same distinction. The -1 lets the search start at the top of the
    // list, and LB_SELECTSTRING takes the first line that begins with the text.
    if (choice.name.find('!') != std::string::npos)
        SendDlgItemMessage(dialog, pic_stock, LB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(choice.name.c_str()));
    else if (!choice.name.empty())
        SendDlgItemMessage(dialog, file_dialog::file_list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
            to_lparam(std::string(path_file_name(choice.name)).c_str()));
    SetDlgItemText(dialog, pic_name, choice.name);
    // OK is disabled as long as the name is empty. Later changes are followed in the EN_CHANGE
    // case of PM_TOOLBARITEMPROC.
    EnableWindow(GetDlgItem(dialog, IDOK), !choice.name.empty());
}

// The hook of the open-file dialog. True means that a message is finished with, and false hands it
// on to the dialog's own handling.
LRESULT PM_TOOLBARITEMPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The pointer to the PictureChoice comes with WM_INITDIALOG alone, so it is kept as a
        // property of the window for the messages that follow.
        SetProp(dialog, "PMPICTURE", from_lparam<OPENFILENAME>(lParam)->lCustData);
        on_picture_init(dialog, *from_lparam<PictureChoice>(GetProp(dialog, "PMPICTURE")));
        return true;
    }
    // Messages that arrive before WM_INITDIALOG find no property yet and are left to the dialog.
    auto* choice = from_lparam<PictureChoice>(GetProp(dialog, "PMPICTURE"));
    if (!choice)
        return false;
    // The hidden button keeps the place where the chosen picture is shown.
    const RECT spot = window_rect_in_parent(GetDlgItem(dialog, pic_preview));
    const auto repaint_preview = [&] { InvalidateRect(dialog, &spot, true); };
    switch (message) {
    case WM_PAINT: {
        const std::string name = trimmed_name(dialog);
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(dialog, paint);
        if (!name.empty())
            FN_TOOLITEMDRAWSTOCK(dc, spot.left + 7, spot.top + 4, name);
        EndPaint(dialog, paint);
        return false; // the dialog still paints its own controls
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // The hook fills in the result itself and ends the dialog. choose_picture therefore
            // reads the choice, not the answer of KVC_GETOPENFILENAME or the file name in the
            // request.
            choice->name = GetDlgItemText(dialog, pic_name).substr(0, 255);
            choice->chosen = true;
            EndDialog(dialog, IDOK);
            return true;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return true;
        case common_help_button:
        case tb_help:
            KV_HelpForDialog(choice->context, pm_module(), 7217);
            return true;
        case file_dialog::file_list:
            // The notification code is in the high word of lParam, the way 16-bit Windows packs
            // WM_COMMAND; the control id is in the low word of wParam.
            if (HIWORD(lParam) == LBN_SELCHANGE) {
                take_file(dialog);
                repaint_preview();
            }
            // False lets the open-file dialog see the selection as well, after the name field has
            // been set from it.
            return false;
        case pic_stock:
            if (HIWORD(lParam) == LBN_SELCHANGE || HIWORD(lParam) == LBN_DBLCLK) {
                // Taking away the selection in the file list leaves one list at a time showing
                // where the name came from. LB_SETCURSEL sends no LBN_SELCHANGE, so take_file does
                // not run and overwrite the stock name.
                SendDlgItemMessage(dialog, file_dialog::file_list, LB_SETCURSEL, static_cast<WPARAM>(-1));
                const int index = static_cast<int>(SendDlgItemMessage(dialog, pic_stock, LB_GETCURSEL));
                if (index >= 0)
                    SetDlgItemText(dialog, pic_name, list_text(GetDlgItem(dialog, pic_stock), index));
                repaint_preview();
                // A double click picks the picture and then acts as OK. The command is posted, so
                // this message is finished before the dialog ends.
                if (HIWORD(lParam) == LBN_DBLCLK)
                    PostMessage(dialog, WM_COMMAND, IDOK);
            }
            return true;
        case pic_name:
            if (HIWORD(lParam) == EN_CHANGE) {
                // This runs for typed text and also for names that the two lists put into the
                // field, so the OK button follows the field whatever changed it.
                EnableWindow(GetDlgItem(dialog, IDOK), !GetDlgItemText(dialog, pic_name).empty());
                repaint_preview();
            }
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// The picture dialog opens in the folder of a picture file, and leaves the current folder as it was.
std::optional<std::string> choose_picture(SysPainterContext* context, HWND owner, std::string current)
{
    // The last member, chosen, keeps its default of false. Cancel, or a dialog that could not
    // open, thus ends in nullopt without more work.
    PictureChoice choice{current, context};
    std::string start;
    // A stock name is no path, so for it, as for an empty name, start stays empty and the dialog
    // gets neither a file nor a folder to begin with.
    if (current.find('!') == std::string::npos && !current.empty())
        start = full_path(current);
    const std::string folder_before = current_folder();
    // The request keeps the addresses of this template and of choice, so both have to be locals
    // that live until the call is over.
    const DialogTemplate dialog = picture_template();
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"Pictures (*.bmp)", "*.bmp"}},
        .lpstrFile = start.empty() ? std::string() : std::string(path_file_name(start)),
        .lpstrInitialDir = start.empty() ? std::string() : std::string(path_folder(start)),
        .lpstrTitle = "Select Toolbar Item Picture",
        .Flags = OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY,
        .lpstrDefExt = "bmp",
        .lCustData = to_lparam(&choice),
        .lpfnHook = PM_TOOLBARITEMPROC,
        .lpTemplate = &dialog};
    KVC_GETOPENFILENAME(request);
    // Browsing in the dialog can change the current folder of the process. It is put back before
    // the answer is looked at, so this also happens after Cancel.
    set_current_folder(folder_before);
    if (!choice.chosen)
        return std::nullopt;
    return choice.name;
}

// Works on the current item of the sheet that came as the dialog's parameter. The item is written
// on OK and at no other time, so Cancel has nothing to undo. The dialog ends with 1 for OK and 2
// for Cancel, which pm_edit_toolbar_item reads.
LRESULT toolbar_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    auto* sheet = reinterpret_cast<PmSheetData*>(dialog_parameter(dialog));
    if (!sheet || !sheet->current_item)
        return 0;
    PmMenuItem& item = *sheet->current_item;
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, tb_picture, item.toolbar_item_name.value_or(std::string()));
        SetDlgItemText(dialog, tb_down_picture, item.toolbar_item_down_name.value_or(std::string()));
        SetDlgItemText(dialog, tb_text, item.toolbar_item_text.value_or(std::string()));
        // The fields are signed 16-bit numbers but are shown without a sign, because OK reads them
        // back as unsigned. A stored -1 appears as 65535, and 65535 read back becomes -1 again.
        SetDlgItemText(dialog, tb_space, std::to_string(static_cast<std::uint16_t>(item.toolbar_item_space)));
        SetDlgItemText(dialog, tb_order, std::to_string(static_cast<std::uint16_t>(item.toolbar_item_order)));
        CheckDlgButton(dialog, tb_down, item.toolbar_item_down ? 1 : 0);
        CheckDlgButton(dialog, tb_visible, item.toolbar_item_visible ? 1 : 0);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            sheet->modified = true;
            // After OK the three texts are set even where a field was left blank, so an empty
            // string also stands for no picture. add_toolbar_entry tests for both.
            item.toolbar_item_name = GetDlgItemText(dialog, tb_picture);
            item.toolbar_item_down_name = GetDlgItemText(dialog, tb_down_picture);
            item.toolbar_item_text = GetDlgItemText(dialog, tb_text);
            // A field that holds no number counts as 0.
            item.toolbar_item_space = static_cast<std::int16_t>(GetDlgItemInt(dialog, tb_space, false).value_or(0));
            item.toolbar_item_order = static_cast<std::int16_t>(GetDlgItemInt(dialog, tb_order, false).value_or(0));
            item.toolbar_item_down = IsDlgButtonChecked(dialog, tb_down) ? 1 : 0;
            item.toolbar_item_visible = IsDlgButtonChecked(dialog, tb_visible) ? 1 : 0;
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, 2);
            return 1;
        case tb_help:
            KV_HelpForDialog(sheet->context, pm_module(), 7216);
            return 1;
        case tb_change:
        case tb_change_down: {
            // Both buttons take the same path and differ in the field they read and fill. The
            // chosen name goes into the field, not into the item, and nullopt leaves the field as
            // it was.
            const int field = LOWORD(wParam) == tb_change ? tb_picture : tb_down_picture;
            if (std::optional<std::string> chosen =
                    choose_picture(sheet->context, dialog, GetDlgItemText(dialog, field)))
                SetDlgItemText(dialog, field, *chosen);
            return 1;
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace

// Does nothing for separators and for items without text or class. The classes are declared first,
// because the test of class_id has to see the ids as that call leaves them.
void pm_open_item_script(PmMenuItem& item, PmSheetData& sheet)
{
    pm_declare_item_classes(sheet);
    if (item.is_separator || !item.text || item.class_id.is_none())
        return;
    const WaitCursor waiting;
    PsCreateRequest request;
    request.mark_caller_modified = marks_modified(sheet);
    request.object_class = item.class_id;
    link_child(sheet,
        SYS_OPEN_PAINTER(*sheet.context, "PS_CREATE", sheet.sheet_window, static_cast<int>(PsPainterKind::menu_scripts),
            0, &request));
}

namespace {

// One of the menu's functions, in a function sheet that works for the menu. A sheet that is open already
// goes to the line only where it shows that function.
LRESULT go_to_function_line(PmSheetData& sheet, WPARAM line, const SysScriptLine& script)
{
    const PmMenuHeader& header = *sheet.header;
    // The line belongs to this menu if its object is the class name or the entry name, in any case
    // of letters. For another object the answer is 0.
    if (lstrcmpi(script.object, header.class_name) != 0 && lstrcmpi(script.object, header.entry_name) != 0)
        return 0;
    const HWND window = sheet.sheet_window;
    // child_painter can still hold the handle of a painter that was closed since, so IsWindow is
    // asked as well. A painter that is open is used as it is.
    if (!sheet.child_painter || !IsWindow(sheet.child_painter)) {
        PsCreateRequest request;
        request.mark_caller_modified = marks_modified(sheet);
        request.object_class = header.menu_class;
        request.function_name = script.routine;
        link_child(sheet,
            SYS_OPEN_PAINTER(*sheet.context, "PS_CREATE", sheet.painter_window,
                static_cast<int>(PsPainterKind::object_function), 1018, &request));
    }
    // Opening a painter can run other code, and it can fail. The sheet is looked up again by its
    // window, and the child is tested once more before the line is sent to it.
    PmSheetData* again = sys_sheet_data<PmSheetData>(nullptr, window);
    if (!again || !again->child_painter || !IsWindow(again->child_painter))
        return 0;
    return SendMessage(again->child_painter, sysm_goto_line, line, to_lparam(&script));
}

} // namespace

// Answers 0 when the line cannot be shown here, 1 when it is put off, and otherwise what the child
// painter answers to sysm_goto_line.
LRESULT pm_go_to_script_line(PmSheetData& sheet, WPARAM line, const SysScriptLine* script)
{
    if (!script || !sheet.header)
        return 0;
    // While the sheet is still opening, the request is put into pending_line and no painter is
    // opened.
    if (sheet.pending_open) {
        sheet.pending_line.emplace(line, *script);
        return 1;
    }
    if (script->kind == SysScriptLine::Kind::function)
        return go_to_function_line(sheet, line, *script);
    // The walk goes on after a match, so the test of named keeps the first item when several have
    // the same name.
    PmMenuItem* named = nullptr;
    pm_walk(sheet.header->first_item.get(), [&](PmMenuItem& item) {
        if (!named && item.name && lstrcmpi(*item.name, script->object) == 0)
            named = &item;
    });
    if (!named)
        return 0;
    const HWND window = sheet.sheet_window;
    // The item found here decides which script is opened when no painter is there yet. With one
    // open, it serves as proof that the name exists in this menu.
    if (!sheet.child_painter || !IsWindow(sheet.child_painter))
        pm_open_item_script(*named, sheet);
    // The script painter goes to the item and its event itself, once its own script is stored.
    PmSheetData* again = sys_sheet_data<PmSheetData>(nullptr, window);
    if (!again || !again->child_painter || !IsWindow(again->child_painter))
        return 0;
    return SendMessage(again->child_painter, sysm_goto_line, line, to_lparam(script));
}

void pm_declare(PmSheetData& sheet, int command)
{
    SysPainterContext& context = *sheet.context;
    switch (command) {
    case pm_command_global_variables:
    case pm_command_shared_variables:
    case pm_command_instance_variables: {
        // Coming back from the SQL painter, the dialog opens again with the text as the user left it.
        if (!sheet.paste_pending || sheet.decl_request.repeat_command != command)
            sheet.decl_request = PsDeclareRequest{};
        // The flag holds for one reopening. Say the instance variables dialog left for the SQL
        // painter: the same command next time finds its text, while the shared variables command
        // starts with an empty request.
        sheet.paste_pending = false;
        // A reference into the sheet, not a copy: the text has to outlive this call while the user
        // is in the SQL painter.
        PsDeclareRequest& request = sheet.decl_request;
        request.scope = command == pm_command_global_variables ? PsScope::global
            : command == pm_command_shared_variables           ? PsScope::shared
                                                               : PsScope::instance;
        request.class_id = command == pm_command_global_variables ? global_class(sheet) : sheet.header->menu_class;
        request.repeat_command = command;
        if (request.class_id.is_none()) {
            pm_message_box(sheet, sheet.painter_window, "There is no application whose globals could be declared.",
                MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        const HWND window = sheet.sheet_window;
        const int answer = PS_DECLVARIABLEDLG(&context, window, request);
        // Global variables belong to the application's class, so storing them does not change the
        // menu.
        if (answer == ps_declare_stored && request.scope != PsScope::global)
            sheet.modified = true;
        // The dialog closed because the user wants to paste a cursor or procedure. The flag is set
        // before the painter opens, so that the repeated command keeps the text. If no painter
        // opens, the command is posted at once and the dialog comes back with it.
        if (answer == ps_declare_paste_cursor || answer == ps_declare_paste_procedure) {
            sheet.paste_pending = true;
            const int mode = answer == ps_declare_paste_cursor ? 1000 : 1020;
            const HWND child =
                SYS_OPEN_PAINTER(context, "PDV_CREATE", sheet.painter_window, mode, request.class_id.group, nullptr);
            if (child)
                link_child(sheet, child);
            else
                PostMessage(window, WM_COMMAND, command);
        }
        return;
    }
    case pm_command_global_externals:
    case pm_command_local_externals: {
        // Global declarations go to the application's class and local ones to the menu's. The
        // sheet counts as modified after the local dialog whatever its answer was.
        ObClassId target = command == pm_command_global_externals ? global_class(sheet) : sheet.header->menu_class;
        PS_DECLEXTFUNCDLG(&context, sheet.sheet_window, target);
        if (command == pm_command_local_externals)
            sheet.modified = true;
        return;
    }
    case pm_command_functions: {
        const WaitCursor waiting;
        PsCreateRequest request;
        // The function painter reports changes through this callback, so opening it does not yet
        // mark the menu as modified.
        request.mark_caller_modified = marks_modified(sheet);
        request.object_class = sheet.header->menu_class;
        link_child(sheet,
            SYS_OPEN_PAINTER(context, "PS_CREATE", sheet.painter_window,
                static_cast<int>(PsPainterKind::object_function), 1018, &request));
        return;
    }
    case pm_command_structures: {
        const HWND child =
            SYS_OPEN_PAINTER(context, "PST_CREATE", sheet.painter_window, 1023, 1018, &sheet.header->menu_class);
        link_child(sheet, child);
        // The structure painter is given no such callback, so the menu counts as modified as soon
        // as that painter is open.
        if (child)
            sheet.modified = true;
        return;
    }
    default:
        return;
    }
}

// Shows the tags of all items that have both a text and a name. The two lists run in parallel:
// entry i of items belongs to owners[i], so the dialog must leave their number and order as they
// are.
void pm_edit_tags(PmSheetData& sheet)
{
    std::vector<PlTagItem> items;
    std::vector<PmMenuItem*> owners;
    pm_walk(sheet.header->first_item.get(), [&](PmMenuItem& item) {
        if (item.text && item.name) {
            items.push_back({*item.name, item.tag});
            owners.push_back(&item);
        }
    });
    if (PL_TAGEDITDLG(*sheet.context, 1, sheet.painter_window, items) != PlTagResult::ok)
        return;
    // A tag is written back where the name in the entry still equals the item's name; an entry
    // that no longer matches is passed over.
    for (std::size_t i = 0; i < owners.size(); ++i)
        if (owners[i]->name == items[i].name)
            owners[i]->tag = items[i].tag;
    sheet.modified = true;
}

// Calls itself for each level and returns null for an item with nothing to open. The item's
// toolbar entry is added before that test, so items without a submenu get theirs too.
HMENU pm_build_preview_popup(PmSheetData& sheet, PmMenuItem& item)
{
    add_toolbar_entry(sheet, item);
    if (!item.first_child || !item.first_child->text)
        return {};
    const HMENU popup = CreatePopupMenu();
    for (PmMenuItem* child = item.first_child.get(); child; child = child->next.get()) {
        if (!child->text || !child->visible)
            continue;
        // A text of "-" counts as a separator unless the item has children. Separators are dealt
        // with before the recursive call, so they put nothing on the toolbar.
        if (child->is_separator || (*child->text == "-" && !child->first_child)) {
            AppendMenu(popup, MF_SEPARATOR);
            continue;
        }
        std::string label = *child->text;
        // In a Windows menu the tab sets the shortcut in a column of its own, as in "Open", a tab
        // and "Ctrl+O". Items without a shortcut get no tab.
        if (const std::string shortcut = pm_shortcut_display(*child); !shortcut.empty())
            label += "\t" + shortcut;
        // Just these two bits are taken from the stored state; MF_POPUP is added where a submenu
        // was really built.
        const unsigned state = child->menu_state & (MF_GRAYED | MF_CHECKED);
        if (const HMENU sub = pm_build_preview_popup(sheet, *child))
            AppendMenu(popup, state | MF_POPUP, sub, label);
        else
            AppendMenu(popup, state, 0, label);
    }
    return popup;
}

void pm_toggle_preview(PmSheetData& sheet)
{
    if (!sheet.header->first_item)
        return;
    if (sheet.preview_window) {
        // DestroyWindow sends WM_DESTROY before it returns, so preview_procedure has already
        // restored the menu and shown the sheet when the next line runs.
        DestroyWindow(sheet.preview_window);
        sheet.preview_window = {};
        return;
    }
    // Each preview registers a window class of its own, MenuTest1, then MenuTest2 and so on, since
    // a name that is already registered would be refused.
    const std::string class_name = "MenuTest" + std::to_string(++painter_counter);
    WNDCLASS window_class;
    window_class.style = 0x0003;
    window_class.lpfnWndProc = preview_procedure;
    // Room for the sheet pointer that preview_procedure keeps at offset 0.
    window_class.cbWndExtra = 4;
    window_class.hbrBackground = HBRUSH{static_cast<std::uint16_t>(COLOR_WINDOW + 1)};
    window_class.lpszClassName = class_name;
    RegisterClass(window_class);
    POINT origin{0, 0};
    // The preview opens over the painter, with its corner where the painter's client area begins.
    // Its size is that of the client area but at least 200 by 120, so 150 by 400 becomes 200 by
    // 400.
    ClientToScreen(sheet.painter_window, origin);
    const std::string title = sheet.header->entry_name.empty() ? std::string("Untitled") : sheet.header->entry_name;
    sheet.preview_window = CreateWindow(class_name, title,
        WS_VISIBLE | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
        origin.x, origin.y, std::max(sheet.client_width, 200), std::max(sheet.client_height, 120), sheet.context->frame,
        {}, {}, &sheet);
    // Up to here neither the menu nor the sheet has been touched, so a window that could not be
    // created needs no undoing. The three steps below are what WM_DESTROY takes back.
    if (!sheet.preview_window)
        return;
    SetFocus(sheet.preview_window);
    gray_or_restore(sheet, true);
    ShowWindow(sheet.sheet_window, SW_HIDE);
}

int pm_edit_toolbar_item(PmSheetData& sheet)
{
    if (!sheet.current_item)
        return 2;
    // The place of the focus is chosen before the dialog opens: the edit field of the list if
    // there is one, then that of the bar, then the painter itself.
    const HWND owner = sheet.list_edit ? sheet.list_edit : sheet.bar_edit ? sheet.bar_edit : sheet.painter_window;
    const int answer = DialogBoxIndirectParam(
        toolbar_template(), sheet.painter_window, toolbar_procedure, reinterpret_cast<LPARAM>(&sheet));
    SetFocus(owner);
    // Anything but 1 counts as Cancel, including the answer of a dialog that could not be opened.
    return answer == 1 ? 1 : 2;
}

} // namespace kv
