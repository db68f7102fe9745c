// The vendor list, the DBMS dialog and the Match Pattern dialog.
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/format_checks.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profile_file.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

namespace kv {
namespace {

constexpr std::size_t pattern_limit = 254;

// Selecting one of these copies its text into the pattern field, where it can still be edited. The
// second takes a number with any count of decimals and the third at most two: "12.34" fits both,
// while "12.345" fits only the second.
constexpr std::string_view sample_patterns[] = {
    "^[0-9]+$",
    "^[+-]?[0-9]+[.]?[0-9]*$",
    "^[+-]?[0-9]+[.]?[0-9]?[0-9]?$",
    "^[A-Za-z0-9]+$",
    "^[A-Za-z]+$",
};

// Lives on the stack of PDX_DBMSDLG for as long as the modal dialog runs and reaches the dialog
// procedure as the dialog parameter. Since dbms is a reference to the caller's string, OK writes
// the answer straight into it and Cancel leaves it as it was.
struct DbmsChoice {
    SysPainterContext* context;
    std::string_view caption;
    std::string& dbms;
    std::vector<std::string> installed;
};

DialogTemplate dbms_dialog()
{
    using namespace dlg;
    return {"DBMS",
        with_buttons(captioned(label("&Select DBMS").named(103), drop_list(pdx_id_dbms_list).width(24)),
            {ok(), cancel(), button(pdx_id_help, "&Help")})};
}

// Reads the caller's present DBMS to preselect a row and writes the chosen one back on OK. It ends
// with 1 for OK and 0 for Cancel, and PDX_DBMSDLG takes 1 alone as success.
LRESULT PDX_DBMSPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    auto& choice = *reinterpret_cast<DbmsChoice*>(dialog_parameter(dialog));
    const HWND list = GetDlgItem(dialog, pdx_id_dbms_list);
    if (message == WM_INITDIALOG) {
        for (const std::string& name : choice.installed)
            combo_add(list, name);
        int selected = 0;
        // Only the first three characters are compared, so a longer or differently cased name
        // still finds its vendor: "odbc" is cut to "odb" and selects "ODBC". The first match wins,
        // and an empty or unknown name leaves row 0. The index is used as the row number, so the
        // rows have to stand in the order of installed.
        for (int index = 0; !choice.dbms.empty() && index < static_cast<int>(choice.installed.size()); ++index) {
            if (starts_with_ignoring_case(choice.installed[index], choice.dbms.substr(0, 3))) {
                selected = index;
                break;
            }
        }
        SendMessage(list, CB_SETCURSEL, selected);
        SYS_INIT_DIALOG(choice.context, dialog);
        return true;
    }
    if (message != WM_COMMAND)
        return false;
    switch (wParam) {
    case IDOK:
        // The text is cut to 129 characters. An empty text is not refused here and still ends the
        // dialog with 1, so a caller has to check for an empty name itself.
        choice.dbms = GetDlgItemText(dialog, pdx_id_dbms_list).substr(0, 129);
        EndDialog(dialog, 1);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case pdx_id_help:
        KV_HelpForDialog(choice.context, dts_module(), dts_help_dbms);
        return true;
    }
    return false;
}

struct PatternChoice {
    SysPainterContext* context;
    std::string_view caption;
    std::string pattern;
    std::optional<bool> tested; // the outcome of the last Test, drawn into the result field
};

DialogTemplate pattern_dialog()
{
    using namespace dlg;
    const DialogItem fields = grid({
        {label("&Pattern:"), edit(pdx_id_pattern).width(30)},
        {label("Test &Value:"), edit(pdx_id_test_value).width(30)},
        {label("Result:"), output(pdx_id_test_result).width(30)},
    });
    return {"Match Pattern",
        with_buttons(column({fields, captioned(label("&Available Patterns:"), list(pdx_id_patterns).lines(5))}),
            {button(IDOK, "OK"), default_button(IDCANCEL, "Cancel"), button(pdx_id_test, "&Test"),
                button(pdx_id_help, "&Help")})};
}

// Paints the outcome onto the field instead of setting its text. The text is drawn with a
// transparent background, so the field is first erased and repainted at once; otherwise a new
// result would be drawn over the letters of the last one.
void show_test_result(HWND dialog, bool valid)
{
    const HWND field = GetDlgItem(dialog, pdx_id_test_result);
    InvalidateRect(field, nullptr, true);
    UpdateWindow(field);
    const HDC dc = GetDC(field);
    // A fresh device context does not carry the dialog's font, so it is selected by hand. The old
    // font goes back in before the context is released.
    const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(dialog, WM_GETFONT))});
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, valid ? GetSysColor(COLOR_WINDOWTEXT) : RGB(255, 0, 0));
    const RECT area = GetClientRect(field);
    DrawText(dc, dts_text(valid ? dts_input_valid : dts_input_invalid), area, DT_LEFT | DT_TOP | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(field, dc);
}

// Test and OK both compile the pattern field as it stands at that moment; choice.pattern is filled
// on OK alone. Cancel ends with 0, which PDX_DOPATTCREATEDLG answers with nothing.
LRESULT PDX_PATTPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto& choice = *reinterpret_cast<PatternChoice*>(dialog_parameter(dialog));
    switch (message) {
    case WM_INITDIALOG:
        choice.pattern.clear();
        for (const std::string_view pattern : sample_patterns)
            list_add(GetDlgItem(dialog, pdx_id_patterns), pattern);
        SendDlgItemMessage(dialog, pdx_id_pattern, EM_LIMITTEXT, pattern_limit);
        SendDlgItemMessage(dialog, pdx_id_test_value, EM_LIMITTEXT, pattern_limit);
        // There is no test value yet. From here on each EN_CHANGE of the value field turns Test on
        // or off, depending on whether the field holds text.
        enable_dialog_item(dialog, pdx_id_test, false);
        SYS_INIT_DIALOG(choice.context, dialog);
        return true;
    case WM_COMMAND:
        break;
    default:
        return false;
    }
    const int code = HIWORD(lParam);
    switch (wParam) {
    case pdx_id_test_value:
        if (code == EN_CHANGE)
            enable_dialog_item(dialog, pdx_id_test, !GetDlgItemText(dialog, pdx_id_test_value).empty());
        return true;
    case pdx_id_patterns:
        if (code == LBN_SELCHANGE) {
            const HWND list = GetDlgItem(dialog, pdx_id_patterns);
            SetDlgItemText(dialog, pdx_id_pattern, list_text(list, static_cast<int>(SendMessage(list, LB_GETCURSEL))));
            // A value typed for the previous pattern is dropped. The change notification of the
            // edit control then disables Test until a new value is entered.
            SetDlgItemText(dialog, pdx_id_test_value, "");
            focus_dialog_item(dialog, pdx_id_pattern);
        }
        return true;
    case pdx_id_test: {
        const std::string pattern = GetDlgItemText(dialog, pdx_id_pattern);
        if (pattern.empty())
            return true;
        // The dialog and caption go along as owner and title for whatever the compiler has to
        // report. Without a compiled pattern there is nothing to match, and the result field is
        // left as it was.
        const std::optional<MatchPattern> compiled = PDX_COMPILEPATTERN(pattern, dialog, choice.caption);
        if (compiled)
            show_test_result(dialog, SHR_PATTERN_MATCH(GetDlgItemText(dialog, pdx_id_test_value), *compiled));
        return true;
    }
    case IDOK:
        choice.pattern = GetDlgItemText(dialog, pdx_id_pattern);
        // Here compiling is only a check, because the caller gets the pattern's text. An empty
        // pattern skips the check and closes the dialog; one that does not compile keeps it open
        // for correction.
        if (choice.pattern.empty() || PDX_COMPILEPATTERN(choice.pattern, dialog, choice.caption))
            EndDialog(dialog, 1);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case pdx_id_help:
        KV_HelpForDialog(choice.context, dts_module(), dts_help_pattern);
        return true;
    }
    return false;
}

} // namespace

// Splits the Vendors value at commas and skips blanks and commas before a name: "ODBC, ABC" gives
// "ODBC" and "ABC". Blanks inside or after a name stay part of it. A trailing comma, as in
// "ODBC,", adds an empty name at the end, so callers must be ready for one.
std::vector<std::string> PDX_GETVENDORSLIST()
{
    const std::string value = pdx_profile_string(PdxProfileFile::local, "Database", "Vendors", pdx_installed_vendors);
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && (value[at] == ',' || value[at] == ' '))
            ++at;
        const std::size_t end = std::min(value.find(',', at), value.size());
        names.push_back(value.substr(at, end - at));
        at = end;
    }
    return names;
}

bool PDX_DBMSDLG(SysPainterContext& context, HWND owner, std::string& dbms, std::string_view caption)
{
    DbmsChoice choice{&context, caption, dbms, {}};
    for (const std::string& name : PDX_GETVENDORSLIST()) {
        // A vendor counts as installed when its driver library loads. The library is loaded just
        // for this test and freed at once, and an empty name from the list never reaches
        // LoadLibrary.
        const HINSTANCE library = name.empty() ? HINSTANCE{} : LoadLibrary(DBI_LIBRARYNAME(name));
        if (!library)
            continue;
        FreeLibrary(library);
        choice.installed.push_back(name);
    }
    // With a single vendor there is nothing to choose, so it is taken without a dialog, even when
    // dbms held another name before.
    if (choice.installed.size() == 1) {
        dbms = choice.installed.front();
        return true;
    }
    if (choice.installed.empty()) {
        dts_stop(owner, dts_need_vendors, caption);
        return false;
    }
    return KVC_DIALOGBOXPARAM(dbms_dialog(), owner, PDX_DBMSPROC, reinterpret_cast<LPARAM>(&choice)) == 1;
}

std::optional<std::string> PDX_DOPATTCREATEDLG(SysPainterContext& context, HWND owner, std::string_view caption)
{
    PatternChoice choice{&context, caption, {}, {}};
    const int result = KVC_DIALOGBOXPARAM(pattern_dialog(), owner, PDX_PATTPROC, reinterpret_cast<LPARAM>(&choice));
    // Zero is Cancel, and a negative result would mean that the dialog did not run. An empty
    // pattern accepted with OK also counts as no pattern.
    if (result <= 0 || choice.pattern.empty())
        return std::nullopt;
    return choice.pattern;
}

} // namespace kv
