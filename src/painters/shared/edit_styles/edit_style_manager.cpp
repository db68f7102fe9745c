// The Edit Styles dialog. The styles are those of the session's edit-style table, each name once; in
// manager mode the buttons are Done, Edit... and Delete, in column mode OK, Cancel and Edit...
#include "painters/shared/edit_styles/edit_style_manager.h"

#include "dbi/catalog.h"
#include "dbi/edit_style.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dts_strings.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "shared/gui/bitmaps.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr int id_help = 209;

constexpr int text_indent = 20;
constexpr int picture_size = 16;
constexpr std::string_view measure_text = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";

struct NewStyleButton {
    int id;
    std::string_view caption;
    DbiEditStyleKind kind;
};

constexpr NewStyleButton new_style_buttons[] = {
    {pdx_id_new_list, "DrpDn&LB...", DbiEditStyleKind::DropDownListBox},
    {pdx_id_new_gridform, "DrpDn&GF...", DbiEditStyleKind::DropDownGridform},
    {pdx_id_new_radio, "&RadioBtn...", DbiEditStyleKind::RadioButtons},
    {pdx_id_new_mask, "Edit&Mask...", DbiEditStyleKind::EditMask},
    {pdx_id_new_check, "&ChkBox...", DbiEditStyleKind::CheckBox},
    {pdx_id_new_edit, "&Edit...", DbiEditStyleKind::Edit},
};

// The stock picture of each kind, in the list and on the buttons.
std::string_view picture_of(DbiEditStyleKind kind)
{
    switch (kind) {
    case DbiEditStyleKind::CheckBox:
        return "CheckBox!";
    case DbiEditStyleKind::RadioButtons:
        return "RadioButton!";
    case DbiEditStyleKind::DropDownListBox:
        return "DropDownListBox!";
    case DbiEditStyleKind::DropDownGridform:
        return "Gridform!";
    case DbiEditStyleKind::Edit:
        return "SingleLineEdit!";
    case DbiEditStyleKind::EditMask:
        return "EditMask!";
    }
    return {};
}

void draw_picture(HDC dc, DbiEditStyleKind kind, int x, int y)
{
    const HBITMAP picture = fn_load_stock_picture(picture_of(kind));
    if (!picture)
        return;
    SHR_DRAW_BITMAP(dc, picture, x, y, picture_size, picture_size);
    DeleteObject(picture);
}

using StyleDialog = int (*)(HWND, DavEditStyleRequest&);

StyleDialog dialog_for(DbiEditStyleKind kind)
{
    switch (kind) {
    case DbiEditStyleKind::CheckBox:
        return PDXCOLEDITCHECKDIALOG;
    case DbiEditStyleKind::RadioButtons:
        return PDXCOLEDITRADIODIALOG;
    case DbiEditStyleKind::DropDownListBox:
        return PDXCOLEDITCOMBODIALOG;
    case DbiEditStyleKind::DropDownGridform:
        return PDXCOLEDITGFDIALOG;
    case DbiEditStyleKind::Edit:
        return PDXCOLEDITDIALOG;
    case DbiEditStyleKind::EditMask:
        return PDXCOLEDITMASKDIALOG;
    }
    return nullptr;
}

bool is_manager(const DavEditStyleRequest& request)
{
    return request.mode_flags & pdx_style_manager;
}

DialogTemplate styles_dialog()
{
    using namespace dlg;
    Items buttons;
    for (const NewStyleButton& button : new_style_buttons)
        buttons.push_back(dlg::button(button.id, std::string(button.caption)).with(BS_OWNERDRAW).pixels(72, 40));
    const DialogItem styles =
        list(pdx_id_styles).with(LBS_SORT | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS).width(30).lines(10);
    return {"Edit Styles",
        with_buttons(
            column({captioned(label("&Style Names:").named(102), styles),
                group("New...", grid({{buttons[0], buttons[1], buttons[2]}, {buttons[3], buttons[4], buttons[5]}}))
                    .named(103)}),
            {ok(), button(pdx_id_style_cancel, "Cancel"), button(pdx_id_style_edit, "Edit..."),
                button(id_help, "&Help")})};
}

DbiSession* session_of(const DavEditStyleRequest& request)
{
    return request.session;
}

std::optional<DbiEditStyleKind> kind_of(const DbiSession& session, std::string_view name)
{
    if (!session.editstyle_hash)
        return std::nullopt;
    const auto found = session.editstyle_hash->find(name);
    if (found == session.editstyle_hash->end())
        return std::nullopt;
    return static_cast<DbiEditStyleKind>(found->second.type);
}

void fill_list(HWND dialog, DavEditStyleRequest& request)
{
    DbiSession* session = session_of(request);
    if (session && !session->editstyle_hash)
        session->editstyle_hash = DBI_EDITSTYLEHASH(*session);
    const HWND list = GetDlgItem(dialog, pdx_id_styles);
    SendMessage(list, LB_RESETCONTENT);
    bool any = false;
    if (session && session->editstyle_hash) {
        const DbiAttrHash& styles = *session->editstyle_hash;
        for (auto entry = styles.begin(); entry != styles.end(); entry = styles.upper_bound(entry->first)) {
            list_add(list, entry->first);
            any = true;
        }
    }
    if (!request.style_name.empty()) {
        const auto index = SendMessage(list, LB_FINDSTRINGEXACT, -1, to_lparam(request.style_name.c_str()));
        if (index >= 0 && list_text(list, static_cast<int>(index)) == request.style_name)
            SendMessage(list, LB_SETCURSEL, index);
    }
    enable_dialog_item(dialog, pdx_id_style_edit, any);
    enable_dialog_item(dialog, pdx_id_style_cancel, any || !is_manager(request));
}

std::string selected_style(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, pdx_id_styles);
    const int index = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    return index < 0 ? std::string() : list_text(list, index);
}

void edit_selected(HWND dialog, DavEditStyleRequest& request)
{
    const std::string name = selected_style(dialog);
    if (name.empty()) {
        dts_stop(dialog, dts_select_style, request.caption);
        return;
    }
    const std::optional<DbiEditStyleKind> kind =
        session_of(request) ? kind_of(*session_of(request), name) : std::nullopt;
    const StyleDialog open = kind ? dialog_for(*kind) : nullptr;
    request.new_style = false;
    request.style_name = name;
    if (!open || open(dialog, request) == 0)
        fill_list(dialog, request);
}

void delete_selected(HWND dialog, DavEditStyleRequest& request)
{
    const std::string name = selected_style(dialog);
    DbiSession* session = session_of(request);
    if (name.empty() || !session) {
        dts_stop(dialog, dts_select_style, request.caption);
        return;
    }
    session->sql_text = name;
    dbi_call<DBI_REQ_DELETE_EDIT_STYLE>(*session);
    if (DBI_ERRORSQL(*session)) {
        MessageBox(dialog,
            fmt::format("{}{} \n\n Database error text follows: \n\n{}", dts_text(dts_delete_style_failed), name,
                session->errtext),
            request.caption, MB_OK | MB_ICONHAND);
        return;
    }
    if (session->editstyle_hash)
        session->editstyle_hash->erase(name);
    if (request.style_name == name)
        request.style_name.clear();
    fill_list(dialog, request);
}

void create_style(HWND dialog, DavEditStyleRequest& request, DbiEditStyleKind kind)
{
    request.new_style = true;
    request.style_name.clear();
    if (dialog_for(kind)(dialog, request) != 0)
        fill_list(dialog, request);
}

void init_dialog(HWND dialog, DavEditStyleRequest& request)
{
    fill_list(dialog, request);
    if (is_manager(request)) {
        SetDlgItemText(dialog, IDOK, "Done");
        SetDlgItemText(dialog, pdx_id_style_cancel, "Edit...");
        SetDlgItemText(dialog, pdx_id_style_edit, "Delete");
        SetWindowText(dialog, dts_text(dts_edit_styles_title));
    } else {
        if (!request.column_name.empty())
            SetWindowText(dialog, sys_format_text(dts_text(dts_edit_style_for), {request.column_name}));
        if (request.session && request.session->read_only) {
            for (const NewStyleButton& button : new_style_buttons)
                enable_dialog_item(dialog, button.id, false);
            for (const int id : {int{pdx_id_styles}, int{pdx_id_style_edit}, IDOK})
                enable_dialog_item(dialog, id, false);
        }
    }
    SYS_INIT_DIALOG(request.environment, dialog);
}

void draw_style_item(const DavEditStyleRequest& request, const DRAWITEMSTRUCT& item)
{
    if (item.itemID < 0)
        return;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const std::string name = list_text(item.hwndItem, item.itemID);
    if (const std::optional<DbiEditStyleKind> kind = request.session ? kind_of(*request.session, name) : std::nullopt)
        draw_picture(item.hDC, *kind, item.rcItem.left + 1,
            item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - picture_size) / 2);
    RECT text = item.rcItem;
    text.left += text_indent;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(item.hDC, name, text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, item.rcItem);
}

// A picture button: the kind's picture above the middle, the caption in small type along the bottom,
// raised edges, or sunk ones while it is pressed.
void draw_new_style_button(const DRAWITEMSTRUCT& item, const NewStyleButton& button)
{
    const HDC dc = item.hDC;
    const RECT area = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool enabled = !(item.itemState & ODS_DISABLED);
    const int shift = pressed ? 1 : 0;
    FillRect(dc, area, GetSysColorBrush(COLOR_BTNFACE));
    draw_picture(dc, button.kind, (area.left + area.right - picture_size) / 2 + shift,
        (area.top + area.bottom) / 2 - 4 - picture_size / 2 + shift);

    const HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HPEN light = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    const HPEN old = SelectObject(dc, pressed ? shadow : light);
    MoveToEx(dc, area.left + 1, area.bottom - 2);
    LineTo(dc, area.left + 1, area.top + 1);
    LineTo(dc, area.right - 2, area.top + 1);
    if (!pressed) {
        SelectObject(dc, shadow);
        LineTo(dc, area.right - 2, area.bottom - 2);
        LineTo(dc, area.left + 1, area.bottom - 2);
    }
    SelectObject(dc, old);
    DeleteObject(shadow);
    DeleteObject(light);

    LOGFONT small;
    small.lfHeight = -8;
    small.lfFaceName = "Small Fonts";
    const HFONT font = CreateFontIndirect(small);
    const HFONT old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const RECT caption{area.left, area.top, area.right, area.bottom - (pressed ? 2 : 3)};
    DrawText(dc, button.caption, caption, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    SelectObject(dc, old_font);
    DeleteObject(font);

    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, {area.left + 4, area.top + 4, area.right - 4, area.bottom - 4});
    if (enabled) {
        const HPEN frame = CreatePen(PS_SOLID, item.itemState & ODS_FOCUS ? 2 : 1, GetSysColor(COLOR_WINDOWFRAME));
        const HPEN old_frame = SelectObject(dc, frame);
        const HBRUSH old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        RoundRect(dc, area.left, area.top, area.right, area.bottom, 2, 2);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_frame);
        DeleteObject(frame);
    }
}

LRESULT on_draw_item(const DavEditStyleRequest& request, const DRAWITEMSTRUCT& item)
{
    if (item.CtlID == pdx_id_styles) {
        draw_style_item(request, item);
        return true;
    }
    for (const NewStyleButton& button : new_style_buttons) {
        if (item.CtlID == button.id) {
            draw_new_style_button(item, button);
            return true;
        }
    }
    return false;
}

LRESULT PDX_EDITSTYLEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto& request = *reinterpret_cast<DavEditStyleRequest*>(dialog_parameter(dialog));
    if (message == WM_INITDIALOG) {
        init_dialog(dialog, request);
        return true;
    }
    if (message == WM_MEASUREITEM) {
        auto& item = *from_lparam<MEASUREITEMSTRUCT>(lParam);
        const HDC dc = GetDC(dialog);
        const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(dialog, WM_GETFONT))});
        const SIZE extent = GetTextExtent(dc, measure_text);
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
        item.itemWidth = extent.cx;
        item.itemHeight = std::max<int>(extent.cy, picture_size + 1);
        return true;
    }
    if (message == WM_DRAWITEM)
        return on_draw_item(request, *from_lparam<DRAWITEMSTRUCT>(lParam));
    if (message != WM_COMMAND)
        return false;
    const int id = static_cast<int>(wParam);
    for (const NewStyleButton& button : new_style_buttons) {
        if (id == button.id) {
            create_style(dialog, request, button.kind);
            return true;
        }
    }
    const bool manager = is_manager(request);
    switch (id) {
    case pdx_id_styles:
        if (HIWORD(lParam) == LBN_SELCHANGE) {
            const std::string name = selected_style(dialog);
            if (name == request.style_name) {
                request.style_name.clear();
                SendDlgItemMessage(dialog, pdx_id_styles, LB_SETCURSEL, -1);
            } else {
                request.style_name = name;
            }
        } else if (HIWORD(lParam) == LBN_DBLCLK) {
            request.style_name = selected_style(dialog);
            if (request.mode_flags & pdx_style_double_click_chooses)
                EndDialog(dialog, 1);
            else
                edit_selected(dialog, request);
        }
        return true;
    case IDOK:
        EndDialog(dialog, 1);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case pdx_id_style_cancel:
        if (manager)
            edit_selected(dialog, request);
        else
            EndDialog(dialog, 0);
        return true;
    case pdx_id_style_edit:
        if (manager)
            delete_selected(dialog, request);
        else
            edit_selected(dialog, request);
        return true;
    case id_help:
        KV_HelpForDialog(request.environment, dts_module(), dts_help_edit_styles);
        return true;
    }
    return false;
}

} // namespace

int PDX_DOEDITSTYLEMNGRDLG(HWND owner, DavEditStyleRequest& request)
{
    request.catalog_mode = true;
    // The styles are the catalog's of the painters' connection unless the caller names another.
    if (!request.session && request.environment)
        request.session = request.environment->connection.get();
    return KVC_DIALOGBOXPARAM(styles_dialog(), owner, PDX_EDITSTYLEPROC, reinterpret_cast<LPARAM>(&request));
}

} // namespace kv
