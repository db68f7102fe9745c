// The dialogs of Save Rows As and of Import.
#include "gf/definition/guard.h"
#include "gf/definition/services.h"
#include "gf/dialogs/dialog_texts.h"
#include "gf/dialogs/dialogs.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace {

enum SaveControl { id_name = 104, id_folder, id_first_format, id_last_format = 115, id_headers, id_help };

using enum GfDialogText;

struct FormatChoice {
    GfDialogText label;
    std::string_view extension;
};

// In the order of RowFormat, and of their buttons.
constexpr FormatChoice choices[] = {{FormatExcel, ".xls"}, {FormatText, ".txt"}, {FormatCsv, ".csv"},
    {FormatSylk, ".slk"}, {FormatWks, ".wks"}, {FormatWk1, ".wk1"}, {FormatDif, ".dif"}, {FormatDbf2, ".dbf"},
    {FormatDbf3, ".dbf"}, {FormatSqlSyntax, ".sql"}};

DialogTemplate save_template()
{
    using namespace dlg;
    constexpr int per_column = 5;
    Items columns[2];
    for (int index = 0; const FormatChoice& choice : choices) {
        columns[index / per_column].push_back(radio(id_first_format + index, gf_dialog_text(choice.label)));
        ++index;
    }
    return {gf_dialog_text(SaveTitle),
        with_buttons(
            column({
                captioned(gf_dialog_text(SaveNameLabel), edit(id_name).width(36)),
                output(id_folder).width(36),
                group(gf_dialog_text(SaveFormatGroup), row({column(columns[0]).grow(), column(columns[1]).grow()})),
                check(id_headers, gf_dialog_text(SaveHeadersCheck)),
            }),
            {ok(), cancel(), button(id_help, gf_dialog_text(HelpButton))})};
}

std::string gf_set_save_extension(std::string_view name, int button)
{
    const std::string_view extension = choices[button - id_first_format].extension;
    if (ascii_iends_with(name, extension))
        return std::string(name);
    name.remove_suffix(path_extension(name).size());
    return std::string(name).append(extension);
}

class SaveDialog : public DialogHandler {
public:
    SaveDialog(const GfInstance& instance, GfSaveRequest& request)
        : instance_(instance)
        , request_(request)
    {
    }

private:
    void on_init() override
    {
        const int button = std::min<int>(id_first_format + static_cast<int>(request_.format) - 1, id_last_format);
        const std::string& name = request_.file_name;
        show_dialog_item(window(), id_help, instance_.help.file.has_value());
        CheckRadioButton(window(), id_first_format, id_last_format, button);
        CheckDlgButton(window(), id_headers, request_.headers);
        SetDlgItemText(
            window(), id_name, name.empty() ? gf_set_save_extension(gf_dialog_text(SaveUntitled), button) : name);
        SetDlgItemText(window(), id_folder, current_folder());
    }

    void on_command(int id, int code) override
    {
        if (id == id_name && code == EN_CHANGE) {
            enable_dialog_item(window(), IDOK, !name().empty());
        } else if (id >= id_first_format && id <= id_last_format) {
            CheckRadioButton(window(), id_first_format, id_last_format, id);
            SetDlgItemText(window(), id_name, gf_set_save_extension(name(), id));
        } else if (id == id_help) {
            gf_show_help(instance_, instance_.help.save_as);
        }
    }

    bool on_ok() override
    {
        const std::string path = full_path(name());
        if (name().empty() || has_wildcard(name()) || folder_exists(path)) {
            MessageBeep();
            return false;
        }
        // A beep would not say what is wrong with a name that reads well.
        if (const std::string folder(path_folder(path)); !folder_exists(folder)) {
            MessageBox(window(), gf_dialog_text(SaveFolderMissing, folder), gf_dialog_text(SaveCaption),
                MB_TASKMODAL | MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        const unsigned question = MB_TASKMODAL | MB_OKCANCEL | MB_ICONQUESTION;
        if (file_exists(path)
            && MessageBox(window(), gf_dialog_text(SaveReplaceExisting, name()), gf_dialog_text(SaveCaption), question)
                != IDOK)
            return false;
        const int button = checked_radio_button(window(), id_first_format, id_last_format);
        request_ = {name(), static_cast<RowFormat>(std::max(button - id_first_format, 0) + 1),
            IsDlgButtonChecked(window(), id_headers) != 0};
        return true;
    }

    std::string name() const { return GetDlgItemText(window(), id_name); }

    const GfInstance& instance_;
    GfSaveRequest& request_;
};

LRESULT GF_IMPORTDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLong(dialog, DWL_USER, reinterpret_cast<const OPENFILENAME*>(lParam)->lCustData);
    if (message != WM_COMMAND || wParam != common_help_button)
        return false;
    const auto& instance = *reinterpret_cast<const GfInstance*>(GetWindowLong(dialog, DWL_USER));
    gf_show_help(instance, instance.help.import_file);
    return true;
}

} // namespace

bool gf_run_dialog(GfInstance& instance, DialogHandler& handler, const DialogTemplate& dialog)
{
    const ShownWaitCursor wait; // until the pointer moves over the dialog, which shows its own
    const int result = handler.run(dialog, gf_get_top_window(instance.window, true));
    gf_escape_if_destroyed(instance);
    return result == 1;
}

std::optional<GfSaveRequest> gf_run_save_rows_dialog(GfInstance& instance, GfSaveRequest request)
{
    SaveDialog dialog(instance, request);
    return gf_run_dialog(instance, dialog, save_template()) ? std::optional(request) : std::nullopt;
}

std::optional<GfImportRequest> gf_select_import_file(GfInstance& instance)
{
    OPENFILENAME request{
        .hwndOwner = gf_get_top_window(instance.window, true),
        .lpstrFilter = {{gf_dialog_text(ImportTabSeparatedFilter), "*.txt"},
            {gf_dialog_text(ImportDbaseFilter), "*.dbf"}},
        .lpstrTitle = gf_dialog_text(ImportTitle),
        .Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | (instance.help.file ? OFN_SHOWHELP : 0),
        .lCustData = to_lparam(&instance),
        .lpfnHook = GF_IMPORTDLGPROC,
    };
    const bool chosen = GetOpenFileName(request);
    gf_escape_if_destroyed(instance);
    return chosen ? std::optional(GfImportRequest{request.lpstrFile, GfImportKind::File}) : std::nullopt;
}

} // namespace kv
