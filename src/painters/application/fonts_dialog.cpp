// Default Fonts: the application's four default fonts (Text, Data, Headings, Labels) and its default
// text and background colours, with a sample that follows every change. New objects of the
// application start with them. The entries change in place while the dialog runs; Cancel puts back
// the copy taken when it opened.
#include "painters/application/application_painter.h"

#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/kit/lists.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/units.h"

#include <array>
#include <fmt/format.h>

namespace kv {
namespace {

// The four role ids, id_text to id_labels, must stay consecutive and in the order of the
// application's fonts: entry() subtracts id_text to get an index, and CheckRadioButton treats them
// as one range.
enum : int {
    id_size = 3000,
    id_face = 3001,
    id_italic = 3003,
    id_underline = 3004,
    id_text = 3006,
    id_data = 3007,
    id_headings = 3008,
    id_labels = 3009,
    id_sample = 3012,
    id_bold = 3014,
    id_background = 3040,
    id_text_color = 3041,
};

constexpr std::string_view sample_class = "PaFont";
constexpr std::string_view sample_text = "AaBbYyZz";
// Only the sizes offered in the list. The field also takes a typed number, so a stored size need
// not be one of these.
constexpr int sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// What one run of the dialog works with. The application's own entries are edited directly, and
// the saved_ members hold what Cancel puts back.
struct FontsDialog {
    PaSheetData* data = nullptr;
    PaFonts saved_fonts;
    PaColor saved_text = 0;
    PaColor saved_background = 0;
    // The control id of the role whose font the controls now show, not an index.
    int selected = id_text;
    std::vector<FontFamily> faces;
    // Null until on_init creates it, so refresh_sample tests it first.
    HWND sample;
};

// Dereferences the dialog's property without a test, so it may only be called once WM_INITDIALOG
// has set it.
FontsDialog& state_of(HWND dialog)
{
    return *from_lparam<FontsDialog>(KVC_PROPGET(dialog));
}

// The font being edited, by reference into the application. With Headings selected, 3008 - 3006
// gives fonts[2].
PaFont& entry(FontsDialog& state)
{
    return state.data->application->fonts[static_cast<std::size_t>(state.selected - id_text)];
}

const FontFamily* find_face(const FontsDialog& state, std::string_view name)
{
    for (const FontFamily& face : state.faces) {
        if (equals_ignoring_case(face.name, name))
            return &face;
    }
    return nullptr;
}

// Turns a stored colour into one that can be drawn. Two flag bits in the upper word stand for
// system colours and are tested first; without them the low 24 bits are the colour itself, so
// 0x40000000 gives the window colour and 0x000000FF gives red.
COLORREF shown_color(PaColor color)
{
    if ((color >> 16) & 0x4000)
        return GetSysColor(COLOR_WINDOW);
    if ((color >> 16) & 0x1000)
        return GetSysColor(COLOR_APPWORKSPACE);
    return color & 0xFFFFFF;
}

// A stored positive height is a cell height in units; the dialog shows and stores points, negated.
int points_of(PaFont& font)
{
    // Converts in place, so merely showing a font rewrites its entry. A height that comes to 16
    // pixels is stored as -12 and returned as 12; on the next call it is already negative and is
    // left alone. The division drops fractions: 15 pixels give 11 points.
    if (font.height > 0) {
        const int pixels = y_to_pixels(font.height);
        font.height = static_cast<std::int16_t>(-(pixels * 72 / 96));
    }
    return -font.height;
}

void fill_sizes(HWND dialog)
{
    SendDlgItemMessage(dialog, id_size, CB_RESETCONTENT);
    for (const int size : sizes) {
        const std::string text = fmt::format("{}", size);
        SendDlgItemMessage(dialog, id_size, CB_ADDSTRING, 0, to_lparam(text.c_str()));
    }
}

// The two colours belong to the application, not to a role, so their lists are enabled only while
// Text is selected. Any weight other than 700 shows as not bold.
void set_buttons(HWND dialog, FontsDialog& state)
{
    const PaFont& font = entry(state);
    CheckRadioButton(dialog, id_text, id_labels, state.selected);
    CheckDlgButton(dialog, id_bold, font.weight == 700 ? 1 : 0);
    CheckDlgButton(dialog, id_italic, font.italic ? 1 : 0);
    CheckDlgButton(dialog, id_underline, font.underline ? 1 : 0);
    enable_dialog_item(dialog, id_text_color, state.selected == id_text);
    enable_dialog_item(dialog, id_background, state.selected == id_text);
}

void show_font(HWND dialog, FontsDialog& state)
{
    PaFont& font = entry(state);
    // Starting at -1 searches the whole list. A face that is not in it shows as the first one, and
    // the next store_controls then reads that name from the control.
    const LRESULT at =
        SendDlgItemMessage(dialog, id_face, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(font.face.c_str()));
    SendDlgItemMessage(dialog, id_face, CB_SETCURSEL, static_cast<WPARAM>(at == CB_ERR ? 0 : at));
    const std::string points = fmt::format("{}", points_of(font));
    // A size that the list lacks, such as 13, is written into the edit field instead.
    if (SendDlgItemMessage(dialog, id_size, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(points.c_str()))
        == CB_ERR)
        SetDlgItemText(dialog, id_size, points);
}

void store_controls(HWND dialog, FontsDialog& state)
{
    PaFont& font = entry(state);
    font.weight = IsDlgButtonChecked(dialog, id_bold) ? 700 : 400;
    font.italic = IsDlgButtonChecked(dialog, id_italic) != 0;
    font.underline = IsDlgButtonChecked(dialog, id_underline) != 0;
    if (const auto points = GetDlgItemInt(dialog, id_size, false))
        font.height = static_cast<std::int16_t>(-*points);
    const std::string face = GetDlgItemText(dialog, id_face);
    if (const FontFamily* found = find_face(state, face)) {
        // The character set and pitch are taken along with the name, because the sample's font is
        // made from all three.
        font.face = found->name.substr(0, pa_face_name_limit);
        font.char_set = found->charset;
        font.pitch_and_family = found->pitch_and_family;
    }
    PaApplication& application = *state.data->application;
    const auto color_of = [&](int id, PaColor& target) {
        const LRESULT selected = SendDlgItemMessage(dialog, id, CB_GETCURSEL);
        if (selected == CB_ERR)
            return;
        // From 0x10000000 up the value carries flags, and only its top byte is kept: 0x40FFFFFF
        // becomes 0x40000000, which shown_color still recognises. A plain 0x00FFFFFF has 255 in
        // its upper word and stays whole.
        auto value = static_cast<PaColor>(SendDlgItemMessage(dialog, id, CB_GETITEMDATA, selected));
        if ((value >> 16) > 4095)
            value &= 0xFF000000;
        target = value;
    };
    if (state.selected == id_text) {
        color_of(id_text_color, application.text_color);
        color_of(id_background, application.background_color);
    }
}

void refresh_sample(FontsDialog& state)
{
    if (state.sample) {
        InvalidateRect(state.sample, nullptr, true);
        // Paints at once instead of waiting for the message queue to run dry, so the sample keeps
        // up with typing.
        UpdateWindow(state.sample);
    }
}

LRESULT sample_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The sample takes no input, so it hands the focus back to the dialog.
    if (message == WM_SETFOCUS) {
        SetFocus(GetParent(window));
        return 0;
    }
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    PaintDC dc(window);
    auto* state = from_lparam<FontsDialog>(KVC_PROPGET(GetParent(window)));
    if (!state || !state->data->application)
        return 0;
    const PaFont& font = entry(*state);
    const PaApplication& application = *state->data->application;
    LOGFONT description;
    // Points to pixels at 96 to the inch: 12 points give -16. The negative sign asks for a
    // character height rather than a cell height, and the lower bound of 1 keeps a height of zero
    // from selecting the default size.
    description.lfHeight = -(std::max(1, -font.height) * 96 / 72);
    description.lfWeight = font.weight;
    description.lfItalic = font.italic;
    description.lfUnderline = font.underline;
    description.lfCharSet = font.char_set;
    description.lfPitchAndFamily = font.pitch_and_family;
    description.lfFaceName = font.face;
    const HFONT made = CreateFontIndirect(description);
    const HFONT previous = SelectObject(dc, made);
    SetTextColor(dc, shown_color(application.text_color));
    SetBkColor(dc, shown_color(application.background_color));
    // Opaque mode fills the cells behind the letters with the background colour; without it that
    // colour would not show.
    SetBkMode(dc, OPAQUE);
    const RECT client = GetClientRect(window);
    const SIZE extent = GetTextExtent(dc, sample_text);
    // Centres the text. When it is larger than the window the offsets turn negative, and it is cut
    // on both sides.
    TextOut(dc, (client.right - extent.cx) / 2, (client.bottom - extent.cy) / 2, sample_text);
    // The old font goes back first, since a font must not be deleted while a device context has it
    // selected.
    SelectObject(dc, previous);
    DeleteObject(made);
    return 0;
}

void register_sample_class()
{
    // The static's initialiser runs once, so opening the dialog again does not register the class
    // a second time.
    static const bool registered = [] {
        WNDCLASS window_class;
        window_class.style = CS_VREDRAW | CS_HREDRAW;
        window_class.lpfnWndProc = sample_procedure;
        window_class.hCursor = LoadCursor({}, IDC_ARROW);
        // A class brush may be given as a system colour's index plus one.
        window_class.hbrBackground = HBRUSH{COLOR_BTNFACE + 1};
        window_class.lpszClassName = std::string(sample_class);
        return RegisterClass(window_class);
    }();
    (void)registered;
}

void on_init(HWND dialog, FontsDialog& state)
{
    PaApplication& application = *state.data->application;
    SYS_INIT_DIALOG(state.data->context, dialog);
    // The copies must be taken before show_font, which may already rewrite a height in the
    // application through points_of.
    state.saved_fonts = application.fonts;
    state.saved_text = application.text_color;
    state.saved_background = application.background_color;
    state.faces = EnumFontFamilies();
    for (const FontFamily& face : state.faces)
        SendDlgItemMessage(dialog, id_face, CB_ADDSTRING, 0, to_lparam(face.name.c_str()));
    fill_sizes(dialog);
    show_font(dialog, state);
    register_sample_class();
    // The template's button only reserves the space: it is hidden, and the sample window is
    // created over the same rectangle. The class must be registered by then.
    const HWND placeholder = GetDlgItem(dialog, id_sample);
    const RECT place = window_rect_in_parent(placeholder);
    ShowWindow(placeholder, SW_HIDE);
    state.sample = CreateWindow(sample_class, "", WS_CHILD | WS_VISIBLE, place.left, place.top,
        place.right - place.left, place.bottom - place.top, dialog);
    KVC_INITCOLORCOMBO(state.data->context, GetDlgItem(dialog, id_text_color), application.text_color, true);
    KVC_INITCOLORCOMBO(state.data->context, GetDlgItem(dialog, id_background), application.background_color, true);
    set_buttons(dialog, state);
}

void on_command(HWND dialog, FontsDialog& state, int id, int code)
{
    PaApplication& application = *state.data->application;
    switch (id) {
    case IDOK:
        store_controls(dialog, state);
        EndDialog(dialog, 1);
        return;
    case IDCANCEL:
        // Puts back all four fonts, whichever roles were visited, along with heights that were
        // only converted for display.
        application.fonts = state.saved_fonts;
        application.text_color = state.saved_text;
        application.background_color = state.saved_background;
        EndDialog(dialog, 0);
        return;
    case id_size:
        if (code == CBN_SELCHANGE) {
            // At this notification the edit field does not yet hold the chosen text. It is copied
            // there by hand, because store_controls reads the field and not the list's selection.
            const LRESULT selected = SendDlgItemMessage(dialog, id_size, CB_GETCURSEL);
            std::string text(
                static_cast<std::size_t>(SendDlgItemMessage(dialog, id_size, CB_GETLBTEXTLEN, selected)), '\0');
            SendDlgItemMessage(dialog, id_size, CB_GETLBTEXT, static_cast<WPARAM>(selected), to_lparam(text.data()));
            SetDlgItemText(dialog, id_size, text);
        } else if (code != CBN_EDITCHANGE) {
            return;
        }
        break;
    case id_face:
        if (code != CBN_SELCHANGE)
            return;
        SendDlgItemMessage(dialog, id_face, CB_SHOWDROPDOWN, 0);
        {
            const LRESULT selected = SendDlgItemMessage(dialog, id_face, CB_GETCURSEL);
            if (selected >= 0 && selected < static_cast<LRESULT>(state.faces.size()))
                SetDlgItemText(dialog, id_face, state.faces[static_cast<std::size_t>(selected)].name);
        }
        break;
    case id_bold:
    case id_italic:
    case id_underline:
        if (code != BN_CLICKED)
            return;
        break;
    case id_text_color:
    case id_background:
        if (code != CBN_SELCHANGE)
            return;
        break;
    case id_text:
    case id_data:
    case id_headings:
    case id_labels:
        if (code != BN_CLICKED)
            return;
        CheckRadioButton(dialog, id_text, id_labels, id);
        // The controls still hold the previous role's values, so they are stored under it before
        // `selected` moves on; the other order would copy one role's font over another's.
        store_controls(dialog, state);
        state.selected = id;
        show_font(dialog, state);
        set_buttons(dialog, state);
        refresh_sample(state);
        return;
    default:
        return;
    }
    // Reached by the cases that break: a changed size, face, style or colour goes into the
    // application at once, and the sample, which paints from there, is redrawn.
    store_controls(dialog, state);
    refresh_sample(state);
}

LRESULT fonts_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<FontsDialog>(lParam));
        return 1;
    case WM_COMMAND:
        on_command(dialog, state_of(dialog), LOWORD(wParam), HIWORD(lParam));
        return 1;
    case WM_MEASUREITEM:
        KVC_MEASURECOLORCOMBO(dialog, *from_lparam<MEASUREITEMSTRUCT>(lParam));
        return 1;
    case WM_DRAWITEM:
        KVC_DRAWCOLORCOMBO(*from_lparam<DRAWITEMSTRUCT>(lParam));
        return 1;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    default:
        return 0;
    }
}

DialogTemplate fonts_template()
{
    using namespace dlg;
    const DialogItem roles = group("Default For",
        column({radio(id_text, "&Text"), radio(id_data, "&Data"), radio(id_headings, "&Headings"),
            radio(id_labels, "&Labels")}));
    // The face can only be picked, while the size can also be typed. The colour lists are
    // owner-drawn, which is why fonts_procedure answers WM_MEASUREITEM and WM_DRAWITEM.
    const DialogItem font = grid({{label("&Font:"), drop_list(id_face).with(CBS_SORT).width(26).lines(12)},
        {label("&Size:"), combo(id_size).width(8).lines(10)},
        {label("Text Colo&r:"), drop_list(id_text_color).with(CBS_OWNERDRAWFIXED).lines(10)},
        {label("Bac&kground:"), drop_list(id_background).with(CBS_OWNERDRAWFIXED).lines(10)}});
    const DialogItem style = group("Font Style",
        column({check(id_bold, "&Bold"), check(id_italic, "&Italic"), check(id_underline, "&Underline")}));
    const DialogItem sample = group("Sample", button(id_sample, "").pixels(220, 48));
    return {"Select Default Fonts", with_buttons(column({row({roles, font, style}), sample}), {ok(), cancel()})};
}

} // namespace

// Returns 1 after OK and 0 after Cancel, or when there is no application to edit.
int pa_default_fonts_dialog(PaSheetData& data, HWND owner)
{
    if (!data.application)
        return 0;
    FontsDialog state;
    state.data = &data;
    // The state can live on the stack because the modal call returns only when the dialog has
    // ended.
    return KVC_DIALOGBOXPARAM(fonts_template(), owner, fonts_procedure, to_lparam(&state));
}

} // namespace kv
