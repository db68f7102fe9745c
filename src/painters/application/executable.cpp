// Create Executable: asks for the executable's file, the libraries to deliver as dynamic libraries
// and a file listing resources; brings out-of-date entries up to date and has the object manager
// build the executable, a program that runs alone without the libraries.
//
// Errors of the compile that brings entries up to date are not shown: what still fails shows as a
// link error of the build, after which the dialog stays open to correct and retry.
#include "painters/application/application_painter.h"

#include "compiler/compiler.h"
#include "frame/messages.h"
#include "frame/out_of_date.h"
#include "frame/services.h"
#include "gf/definition/info.h"
#include "library/library.h"
#include "objmgr/compile_list.h"
#include "objmgr/context.h"
#include "objmgr/executable.h"
#include "objmgr/library_list.h"
#include "objmgr/resources.h"
#include "objmgr/source_entry.h"
#include "painters/kit/kit.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

enum : int {
    id_help = 1038,
    id_libraries = 3039,
    id_resources = 3043,
    id_files = 3044,
};

struct ExecutableDialog {
    PaSheetData* data = nullptr;
};

std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A name without a suffix gets ".exe"; any other suffix becomes "exe".
std::string with_exe_suffix(std::string name)
{
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + ".exe";
    if (equals_ignoring_case(std::string_view(name).substr(dot + 1), "exe"))
        return name;
    return name.substr(0, dot + 1) + "exe";
}

std::string compiled_entry(std::string_view source)
{
    static constexpr std::pair<char, std::string_view> suffixes[] = {
        {'a', "apl"}, {'d', "gfo"}, {'f', "fun"}, {'m', "men"}, {'s', "str"}, {'u', "udo"}, {'w', "win"}};
    const std::size_t dot = source.rfind('.');
    if (dot == std::string_view::npos || source.size() != dot + 4)
        return std::string(source);
    for (const auto& [letter, suffix] : suffixes) {
        if (std::tolower(static_cast<unsigned char>(source[dot + 3])) == letter)
            return std::string(source.substr(0, dot + 1)) + std::string(suffix);
    }
    return std::string(source);
}

// What a Gridform of the executable uses in turn, the Gridforms that its columns drop down among it.
class GridformResources : public ObGridformServices {
public:
    std::vector<std::string> resource_names(std::string_view library, std::string_view name) override
    {
        return GFINFORESOURCENAMES(library, name);
    }
};

// Lends the object manager the Gridform engine for the length of one build.
class GridformServicesLent {
public:
    explicit GridformServicesLent(ObContext& objects)
        : objects_(objects)
        , before_(objects.gridform_services)
    {
        if (!before_)
            objects.gridform_services = &resources_;
    }
    ~GridformServicesLent() { objects_.gridform_services = before_; }
    GridformServicesLent(const GridformServicesLent&) = delete;
    GridformServicesLent& operator=(const GridformServicesLent&) = delete;

private:
    ObContext& objects_;
    ObGridformServices* before_;
    GridformResources resources_;
};

// Those of the entries that failed to compile which the executable holds all the same, as they were compiled
// before what they use changed, are compiled once more so that their messages are kept to be shown. An entry
// that only fails where it stands in the library is no concern of the build unless the application links it.
bool compile_again_what_went_in(
    SysPainterContext& context, const std::string& executable, const std::vector<ObCompileListEntry>& failed)
{
    LibraryHandle built = failed.empty() ? LibraryHandle{} : LMI_OPEN_LIBRARY(executable, LibraryMode::read);
    if (!built)
        return false;
    return sys_compile_again_for_messages(context, failed, [&](const ObCompileListEntry& entry) {
        return LMI_FIND_ENTRY(*built, compiled_entry(entry.source_entry)) == LmiResult::ok;
    });
}

bool copy_resources(PaSheetData& data, HWND dialog, const std::string& list_file, const std::string& executable)
{
    if (list_file.empty())
        return true;
    const std::optional<std::string> list = read_text_file(list_file);
    std::vector<std::string> failed;
    if (!list || LMI_ADD_RESOURCE_FILES(executable, *list, &failed) != LmiResult::ok) {
        std::string text = "Some resources could not be copied into the executable:";
        if (!list)
            text += "\n" + list_file;
        for (const std::string& line : failed)
            text += "\n" + line;
        pa_message_box(data, dialog, text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// The executable is made beside the old one, with its resources, and replaces it only when all of it is made, so
// that a build that fails or is stopped keeps the last good executable.
bool create_executable(PaSheetData& data, HWND dialog, const std::string& name)
{
    SysPainterContext& context = *data.context;
    ObContext& objects = *context.ob_context;
    const std::string path = full_path(name);
    if (file_exists(path)
        && MessageBox(dialog, "Replace existing " + path + "?", GetWindowText(dialog),
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
            != IDYES)
        return false;
    const WaitCursor waiting;
    SYS_SET_STATUS_TEXT(&context, GetModuleHandle("kvapl030"), 4068);
    const std::vector<ObCompileListEntry> failed = sys_compile_out_of_date(context);
    FileDraft draft(path);
    ObExeRequest request;
    // Without a folder to make it in, the build fails as it would at the executable's own name.
    request.path = draft.is_usable() ? draft.path() : path;
    if (data.application)
        request.icon_name = data.application->icon_name;
    const HWND list = GetDlgItem(dialog, id_libraries);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (int line = 0; line < count; ++line) {
        std::string library(
            static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(line))), '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), to_lparam(library.data()));
        request.libraries.push_back({SendMessage(list, LB_GETSEL, static_cast<WPARAM>(line)) > 0, library});
    }
    const bool linked = [&] {
        const GridformServicesLent gridforms(objects);
        return OB_CREATE_EXECUTABLE(objects, request);
    }();
    // An object that no longer compiles would run as it was compiled before, against what has changed since.
    const bool stale = linked && compile_again_what_went_in(context, draft.path(), failed);
    const std::string resources = trimmed(GetDlgItemText(dialog, id_resources));
    bool built = linked && !stale && copy_resources(data, dialog, resources, draft.path());
    if (built && !draft.place()) {
        built = false;
        pa_message_box(data, dialog, "Create of .EXE file failed", MB_OK | MB_ICONEXCLAMATION);
    }
    if (built && !resources.empty())
        SYS_PROFILE_SET_STRING(&context, "application", "resources", resources);
    SYS_SET_STATUS_TEXT(&context, context.module, 150);
    if (!linked)
        SYS_SHOW_LINK_ERRORS(context, dialog);
    if (stale)
        sys_show_entry_compile_errors(context, dialog);
    CM_FREE_ERROR_LIST(*context.compiler);
    OB_FREE_LINK_ERROR_LIST(objects);
    return built;
}

constexpr std::string_view state_property = "PAEXECUTABLE";

ExecutableDialog* state_of(HWND dialog)
{
    return from_lparam<ExecutableDialog>(GetProp(dialog, state_property));
}

void on_init(HWND dialog, ExecutableDialog& state)
{
    SysPainterContext& context = *state.data->context;
    SYS_INIT_DIALOG(&context, dialog);
    const std::string name = state.data->application ? state.data->application->name : std::string();
    SetDlgItemText(dialog, file_dialog::name_edit, name.substr(0, 8) + ".exe");
    for (const std::string& library : OB_GET_LIBLIST(*context.ob_context))
        SendDlgItemMessage(dialog, id_libraries, LB_ADDSTRING, 0, to_lparam(library.c_str()));
    SetDlgItemText(dialog, id_resources, sys_profile_string(&context, "application", "resources", ""));
    for (const int hidden : {file_dialog::type_label, file_dialog::type_combo, file_dialog::read_only_box})
        ShowWindow(GetDlgItem(dialog, hidden), SW_HIDE);
}

// Whether OK belongs to the common dialog: a folder or place to open, or a pattern to list.
bool common_dialog_takes_ok(HWND dialog, std::string_view name)
{
    const HWND focus = GetFocus();
    return focus == GetDlgItem(dialog, file_dialog::folder_list)
        || focus == GetDlgItem(dialog, file_dialog::places_combo) || name.empty() || has_wildcard(name);
}

// Answers whether OK was taken here.
bool on_ok(HWND dialog, ExecutableDialog& state)
{
    std::string name = trimmed(GetDlgItemText(dialog, file_dialog::name_edit));
    if (common_dialog_takes_ok(dialog, name))
        return false;
    name = with_exe_suffix(name);
    SetDlgItemText(dialog, file_dialog::name_edit, name);
    if (!name.starts_with('/'))
        name = join_path(GetDlgItemText(dialog, file_dialog::folder_text), name);
    if (SYS_SEND_FRAME_MESSAGE(*state.data->context, WM_COMMAND, sys_command_run) != 0)
        return false;
    if (create_executable(*state.data, dialog, name))
        EndDialog(dialog, 1);
    return true;
}

void on_files(HWND dialog, ExecutableDialog& state)
{
    std::string chosen = trimmed(GetDlgItemText(dialog, id_resources));
    if (SYS_FILE_OPEN_DIALOG(state.data->context, dialog, "Select Resource File",
            "Resource Files (*.kvr)|*.kvr|All Files (*.*)|*.*", chosen)
        == 1)
        SetDlgItemText(dialog, id_resources, chosen);
}

// The common file dialog's hook: it sees each message first, and answers nonzero for those it takes.
LRESULT PA_RUNCREATEEXEDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, state_property, from_lparam<OPENFILENAME>(lParam)->lCustData);
        on_init(dialog, *state_of(dialog));
        return 0;
    }
    ExecutableDialog* state = state_of(dialog);
    if (!state || message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case IDOK:
        return on_ok(dialog, *state) ? 1 : 0;
    case id_help:
        SYS_HELP_COMMAND(state->data->context, HELP_KEY, "executables");
        return 1;
    case id_files:
        on_files(dialog, *state);
        return 1;
    default:
        return 0;
    }
}

} // namespace

std::string pa_executable_name(std::string_view typed)
{
    return with_exe_suffix(std::string(typed));
}

void pa_create_executable_dialog(PaSheetData& data, HWND owner)
{
    using namespace dlg;
    const DialogTemplate dialog{"Create Executable",
        file_dialog::layout("&Executable Name:",
            {captioned("Dynamic &Libraries:", list(id_libraries).with(LBS_MULTIPLESEL | WS_VSCROLL).lines(5).grow()),
                captioned("Additional &Resources File Name:",
                    row({edit(id_resources).with(ES_AUTOHSCROLL).width(48), button(id_files, "&Files...")}))},
            {})};
    ExecutableDialog state{&data};
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"Executables (*.exe)", "*.exe"}},
        .lpstrInitialDir = std::string(path_folder(sys_profile_string(data.context, "application", "DefLib", ""))),
        .lpstrTitle = "Create Executable",
        .Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP,
        .lpstrDefExt = "exe",
        .lCustData = to_lparam(&state),
        .lpfnHook = PA_RUNCREATEEXEDLGPROC,
        .lpTemplate = &dialog};
    KVC_GETOPENFILENAME(request);
}

} // namespace kv
