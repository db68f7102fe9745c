// The Gridform's entry in a dialog editor, and the dialog that sets its styles there.
#include "gf/window/custom_control.h"

#include "gf/window/control.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"

namespace kv {
namespace {

// Presents the Gridform to a dialog editor and lets the user edit a style record in a modal
// dialog. GFCONTROLSTYLE passes the address of the caller's record as the dialog parameter; the
// dialog procedure copies the record into the controls at the start and back on OK. One table of
// style bits drives the check boxes, the reading back and the text of GFCONTROLFLAGS, so the three
// stay in step.
constexpr int library_field = 111;
constexpr size_t longest_title = 93;

struct StyleBit {
    uint32_t bit;
    std::string_view name;
    int check_box;
};

constexpr StyleBit border{WS_BORDER, "WS_BORDER", 114};
constexpr StyleBit vertical_bar{WS_VSCROLL, "WS_VSCROLL", 112};
constexpr StyleBit horizontal_bar{WS_HSCROLL, "WS_HSCROLL", 113};
// The order here is the order of the names in GFCONTROLFLAGS.
constexpr StyleBit style_bits[] = {border, vertical_bar, horizontal_bar};

void show_record(HWND dialog, const CTLSTYLE& record)
{
    SetDlgItemText(dialog, library_field, record.title);
    for (const StyleBit& style : style_bits)
        CheckDlgButton(dialog, style.check_box, (record.style & style.bit) != 0);
}

void read_record(HWND dialog, CTLSTYLE& record)
{
    // A longer entry is cut to its first 93 characters without a message.
    record.title = GetDlgItemText(dialog, library_field).substr(0, longest_title);
    // Bits outside the table keep their value, so WS_CHILD survives an edit.
    for (const StyleBit& style : style_bits)
        record.style =
            IsDlgButtonChecked(dialog, style.check_box) ? record.style | style.bit : record.style & ~style.bit;
}

} // namespace

CTLINFO GFCONTROLINFO()
{
    return {.version = 3,
        .class_name = std::string(gf_class_name),
        .title = "GF Client Control",
        .types = {{.default_size = {33, 20}, .default_style = WS_CHILD, .description = "Gridform"}}};
}

LRESULT GFCONTROLSTYLEDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    CTLSTYLE* record = from_lparam<CTLSTYLE>(dialog_parameter(dialog));
    if (message == WM_INITDIALOG) {
        show_record(dialog, *record);
        return true;
    }
    if (message != WM_COMMAND || (wParam != IDOK && wParam != IDCANCEL))
        return false;
    if (wParam == IDOK)
        read_record(dialog, *record);
    EndDialog(dialog, wParam == IDOK);
    return true;
}

bool GFCONTROLSTYLE(HWND parent, CTLSTYLE& record)
{
    using namespace dlg;
    const DialogItem content = column({
        row({label("&Library:"), edit(library_field).width(36)}),
        grid({{check(vertical_bar.check_box, "Vertical Scroll Bar"), check(border.check_box, "Border")},
            {check(horizontal_bar.check_box, "Horizontal Scroll Bar")}}),
    });
    const DialogTemplate dialog{"Gridform Control Style", above_buttons(content, {ok(), cancel()})};
    // OK ends the dialog with 1 and Cancel with 0; a dialog that could not be made gives no
    // positive result either, and so counts as cancelled.
    return DialogBoxIndirectParam(dialog, parent, GFCONTROLSTYLEDLGPROC, to_lparam(&record)) > 0;
}

std::string GFCONTROLFLAGS(uint32_t style)
{
    std::string text;
    // WS_BORDER with WS_HSCROLL gives "WS_BORDER | WS_HSCROLL"; unlisted bits are passed over, and
    // 0 gives an empty text.
    for (const StyleBit& known : style_bits) {
        if (style & known.bit)
            text.append(text.empty() ? "" : " | ").append(known.name);
    }
    return text;
}

} // namespace kv
