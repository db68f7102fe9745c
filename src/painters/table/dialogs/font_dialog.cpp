// The table font dialog: the data, headings and labels fonts of the current table, one at a time, with a sample.
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/dialogs/attribute_dialogs.h"
#include "painters/table/messages.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/mul_div.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/units.h"

#include <array>
#include <charconv>

namespace kv {
namespace {

// Edits the three fonts of the table in place, with the controls showing one of them at a time.
// store writes the controls into the font named by the current kind and show does the reverse, so
// a switch between fonts stores the old one, changes the kind and shows the new one. Because the
// table is altered while the dialog is open, init_dialog keeps a backup that Cancel puts back. The
// sample is a child window of its own class that finds the FontDialog record through its parent
// and repaints when it is invalidated.
enum ControlId : int {
    id_size = 6160,
    id_face = 6161,
    id_italic = 6163,
    id_underline = 6164,
    id_data = 6167,
    id_headings = 6168,
    id_labels = 6169,
    id_sample = 6170,
    id_bold = 6172,
    id_help = 209,
};
constexpr int help_fonts = 15013;
// The template and register_sample_class must use the same class name, or the sample control
// cannot be created.
constexpr std::string_view sample_class = "Font";
constexpr std::string_view sample_text = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPqQqRrSsTtUuVvWwXxYyZz";
constexpr std::string_view invalid_number = "Invalid number entered";
// Suggestions only: a size typed into the box is taken too if read_size accepts it.
constexpr std::array sizes{6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Lives on the stack of pdt_open_font_dialog for as long as the modal dialog runs, and is reached
// from both window procedures through the dialog's window record.
struct FontDialog {
    PdtSheet& sheet;
    PdtTableDef& table;
    // In the order data, headings, labels, which init_dialog and Cancel must both follow.
    std::array<DbiFont, 3> backup;
    // The control id of the radio button whose font is being edited; the ids double as the font's
    // key in font_of.
    int kind = id_data;
    std::vector<FontFamily> faces;
};

// Returns a reference into the table, so what store writes through it changes the table at once.
DbiFont& font_of(FontDialog& state, int kind)
{
    return kind == id_headings ? state.table.heading_font
        : kind == id_labels    ? state.table.label_font
                               : state.table.data_font;
}

DialogTemplate font_template()
{
    using namespace dlg;
    const DialogItem fields = grid({{label("&Font:"), drop_list(id_face).with(CBS_SORT).width(24).lines(12)},
        {label("&Size:"), combo(id_size).width(8).lines(10)}});
    // The dialog toggles the boxes itself, only while the size reads.
    const auto style_box = [](int id, std::string text) {
        return check(id, std::move(text)).without(BS_AUTOCHECKBOX).with(BS_CHECKBOX);
    };
    const DialogItem style = group("S&tyle",
        column({style_box(id_bold, "&Bold"), style_box(id_italic, "&Italic"), style_box(id_underline, "&Underline")}));
    const DialogItem kinds = group(
        "F&ont for", column({radio(id_data, "&Data"), radio(id_headings, "H&eadings"), radio(id_labels, "&Labels")}));
    const DialogItem sample = control(id_sample, std::string(sample_class), WS_BORDER).width(50).lines(3).grow();
    return {"Font",
        with_buttons(column({fields, row({style, kinds}), sample}), {ok(), cancel(), button(id_help, "&Help")})};
}

// The size typed or chosen; 0 when it is no number above 0.
int read_size(HWND dialog)
{
    // The whole of the text taken must be a number: "12" gives 12, while "12.5" stops at the point
    // and gives 0, as do an empty box and a leading blank.
    const std::string text = GetDlgItemText(dialog, id_size).substr(0, 5);
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size <= 0)
        return 0;
    return size;
}

// Puts the focus back on the size box after the message, so the user can correct the number
// straight away.
bool refuse_size(HWND dialog)
{
    pdt_database_error(dialog, invalid_number);
    SetFocus(GetDlgItem(dialog, id_size));
    return false;
}

// The caller passes a size that read_size has accepted, since 0 would mark the font as not set.
void store(HWND dialog, FontDialog& state, int size)
{
    DbiFont& font = font_of(state, state.kind);
    // Negative heights are point sizes and positive ones display units, so 12 points are stored as
    // -12.
    font.height = static_cast<std::int16_t>(-size);
    font.weight = IsDlgButtonChecked(dialog, id_bold) ? 700 : 400;
    font.italic = IsDlgButtonChecked(dialog, id_italic) != 0;
    font.underline = IsDlgButtonChecked(dialog, id_underline) != 0;
    const HWND faces = GetDlgItem(dialog, id_face);
    const auto selected = static_cast<int>(SendMessage(faces, CB_GETCURSEL));
    if (selected >= 0) {
        // The list is sorted and its index does not match state.faces, so the family is looked up
        // by name. Charset and pitch must follow the face, as the sample font is created from
        // them.
        font.face = combo_text(faces, selected);
        const auto found = std::ranges::find(state.faces, font.face, &FontFamily::name);
        if (found != state.faces.end()) {
            font.charset = found->charset;
            font.pitch_and_family = found->pitch_and_family;
        }
    }
}

void show(HWND dialog, FontDialog& state)
{
    const DbiFont& font = font_of(state, state.kind);
    const HWND faces = GetDlgItem(dialog, id_face);
    // A face that is not installed falls back to the first in the list. The font itself keeps its
    // old face until the next store, which takes the one selected here.
    if (SendMessage(faces, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(font.face.c_str())) < 0)
        SendMessage(faces, CB_SETCURSEL, 0);
    SetDlgItemText(dialog, id_size, std::to_string(std::abs(font.height)));
    CheckDlgButton(dialog, id_bold, font.weight >= 700);
    CheckDlgButton(dialog, id_italic, font.italic);
    CheckDlgButton(dialog, id_underline, font.underline);
    // Works on the range of ids from id_data to id_labels, so the three radio buttons must keep
    // consecutive numbers.
    CheckRadioButton(dialog, id_data, id_labels, state.kind);
    InvalidateRect(GetDlgItem(dialog, id_sample), nullptr, true);
}

LRESULT sample_procedure(HWND sample, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto state = window_record<FontDialog>(GetParent(sample));
    if (message != WM_PAINT || !state)
        return DefWindowProc(sample, message, wParam, lParam);
    // Constructed before the early return below, so that painting is begun and ended even when
    // nothing is drawn; otherwise the area would stay invalid and WM_PAINT would keep coming.
    PaintDC dc(sample);
    const HWND dialog = GetParent(sample);
    const int size = read_size(dialog);
    // Face, charset and pitch come from the stored font, while size and style are read from the
    // controls, so a size being typed shows in the sample before it is stored. An unreadable size
    // or unknown face leaves the sample blank.
    const DbiFont& font = font_of(*state, state->kind);
    if (size == 0 || std::ranges::find(state->faces, font.face, &FontFamily::name) == state->faces.end())
        return 0;
    LOGFONT wanted{};
    // Points to pixels, at 72 points to the inch: 12 points at 96 pixels to the inch give 16. The
    // negative sign asks for that character height without the internal leading.
    wanted.lfHeight = -(size * GetDeviceCaps(dc, LOGPIXELSY) / 72);
    wanted.lfWeight = IsDlgButtonChecked(dialog, id_bold) ? 700 : 400;
    wanted.lfItalic = IsDlgButtonChecked(dialog, id_italic) != 0;
    wanted.lfUnderline = IsDlgButtonChecked(dialog, id_underline) != 0;
    wanted.lfCharSet = font.charset;
    wanted.lfPitchAndFamily = font.pitch_and_family;
    wanted.lfFaceName = font.face;
    Owned<HFONT> created{CreateFontIndirect(wanted)};
    Selected use{dc, created};
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 0, 2, sample_text);
    return 0;
}

void register_sample_class()
{
    // The static initialiser registers the class once, however often the dialog is opened.
    static const bool registered = [] {
        WNDCLASS window_class;
        window_class.style = CS_VREDRAW | CS_HREDRAW;
        window_class.lpfnWndProc = sample_procedure;
        window_class.hCursor = LoadCursor({}, IDC_ARROW);
        // A system colour stands in for a brush here, and Windows expects its index plus one.
        window_class.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
        window_class.lpszClassName = std::string(sample_class);
        return RegisterClass(window_class);
    }();
    (void)registered;
}

void init_dialog(HWND dialog, FontDialog& state)
{
    // A height of 0 means the table has no fonts yet, so the defaults are set before anything is
    // converted or shown.
    if (state.table.data_font.height == 0)
        pdt_apply_default_fonts(state.sheet, state.table);
    for (DbiFont* font : {&state.table.data_font, &state.table.heading_font, &state.table.label_font}) {
        // For example, 16 pixels become 12 points and are stored as -12. Heights already negative
        // are points and are left alone, so opening the dialog again does not convert them twice.
        if (font->height > 0) // display units, as pixels at 96 to the inch, become points
            font->height = static_cast<std::int16_t>(-MulDiv(y_to_pixels(font->height), 72, 96));
    }
    state.backup = {state.table.data_font, state.table.heading_font, state.table.label_font};
    state.faces = EnumFontFamilies();
    const HWND faces = GetDlgItem(dialog, id_face);
    for (const FontFamily& face : state.faces)
        SendMessage(faces, CB_ADDSTRING, 0, to_lparam(face.name.c_str()));
    const HWND size_box = GetDlgItem(dialog, id_size);
    for (const int size : sizes)
        SendMessage(size_box, CB_ADDSTRING, 0, to_lparam(std::to_string(size).c_str()));
    show(dialog, state);
    if (state.sheet.session().read_only)
        EnableWindow(GetDlgItem(dialog, IDOK), false);
    SYS_INIT_DIALOG(state.sheet.context, dialog);
    SetFocus(size_box);
}

void on_command(HWND dialog, FontDialog& state, int id, int code)
{
    switch (id) {
    case id_size:
        // A new size only repaints the sample. It reaches the font with the next store: on a
        // change of face or style, a switch to another font, or OK.
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)
            InvalidateRect(GetDlgItem(dialog, id_sample), nullptr, true);
        break;
    case id_face:
        if (code == CBN_SELCHANGE) {
            // With an unreadable size nothing is stored and no message interrupts the user; the
            // face stays selected in the list, where a later store finds it.
            if (const int size = read_size(dialog))
                store(dialog, state, size);
            InvalidateRect(GetDlgItem(dialog, id_sample), nullptr, true);
        }
        break;
    case id_bold:
    case id_italic:
    case id_underline: {
        const int size = read_size(dialog);
        if (!size) {
            refuse_size(dialog);
            break;
        }
        // The boxes do not toggle themselves, so the new state has to be set before store reads
        // it. A refused size leaves the box as it was.
        CheckDlgButton(dialog, id, !IsDlgButtonChecked(dialog, id));
        store(dialog, state, size);
        InvalidateRect(GetDlgItem(dialog, id_sample), nullptr, true);
        break;
    }
    case id_data:
    case id_headings:
    case id_labels: {
        if (id == state.kind)
            break;
        const int size = read_size(dialog);
        if (!size) {
            // The click has already moved the radio button, so it is put back on the font still
            // being edited.
            CheckRadioButton(dialog, id_data, id_labels, state.kind);
            refuse_size(dialog);
            break;
        }
        // Must come before the change of kind, because store writes to the font that state.kind
        // names; the other way round, one font's settings would overwrite another's.
        store(dialog, state, size);
        state.kind = id;
        show(dialog, state);
        break;
    }
    case IDOK: {
        // OK is disabled in a read-only session, and the command is ignored then even if it
        // arrives by another way than a click.
        if (!IsWindowEnabled(GetDlgItem(dialog, IDOK)))
            break;
        const int size = read_size(dialog);
        if (!size) {
            refuse_size(dialog);
            break;
        }
        store(dialog, state, size);
        EndDialog(dialog, 1);
        break;
    }
    case IDCANCEL:
        // store may have changed several of the fonts since the dialog opened, so all three are
        // put back, not just the one shown.
        state.table.data_font = state.backup[0];
        state.table.heading_font = state.backup[1];
        state.table.label_font = state.backup[2];
        EndDialog(dialog, 0);
        break;
    case id_help:
        SYS_HELP_COMMAND(state.sheet.context, HELP_CONTEXT, std::to_string(help_fonts));
        break;
    default:
        break;
    }
}

LRESULT font_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The record does not own the state, which is on the caller's stack; the empty deleter
        // keeps the shared pointer from freeing it.
        auto state = std::shared_ptr<FontDialog>(reinterpret_cast<FontDialog*>(lParam), [](FontDialog*) {});
        set_window_record(dialog, state);
        init_dialog(dialog, *state);
        // Zero tells Windows to keep the focus that init_dialog gave to the size box.
        return 0;
    }
    case WM_COMMAND:
        // Commands can arrive while the controls are being created, before WM_INITDIALOG has set
        // the record, and are then ignored.
        if (const auto state = window_record<FontDialog>(dialog))
            on_command(dialog, *state, LOWORD(wParam), HIWORD(lParam));
        return 1;
    default:
        return 0;
    }
}

} // namespace

int pdt_open_font_dialog(PdtSheet& sheet, HWND parent)
{
    // Without a current table there is no font to edit, and the result is the same as for Cancel.
    if (!sheet.current_table)
        return 0;
    // Has to come before the dialog is created, since the template contains a control of this
    // class.
    register_sample_class();
    FontDialog state{.sheet = sheet, .table = *sheet.current_table, .backup = {}};
    return KVC_DIALOGBOXPARAM(font_template(), parent, font_procedure, reinterpret_cast<LPARAM>(&state));
}

} // namespace kv
