// Importing without the painter's dialog: the environment hands a file and the library to put it
// in, and may first ask the user for that library.
//
// A file is copied whole into the source entry, with no export header read, and the compiled entry
// is then made from it. The file is deleted only once it has been stored, so that a failed import
// leaves the user's text where it was.
#include "painters/library/import_utilities.h"
#include "painters/library/strings.h"

#include "compiler/compiler.h"
#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "objmgr/source_entry.h"
#include "painters/library/entry_listing.h"
#include "painters/library/operations.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Holds two separate jobs: storing and compiling one entry from a file, and asking for a library
// in a modal list box. An import first works out the kind and object name from the entry's suffix,
// before anything is written; the mode then decides whether the file is copied and how far the
// compile goes. Queries and grid forms leave the compile step early, and the remaining kinds go to
// the object manager. In the dialog, a LibraryChoice on the caller's stack reaches the procedure
// through the creation parameter and carries the answer back.
enum : int { library_list = 6862 };

bool copies(PlImportMode mode)
{
    return mode == PlImportMode::copy_declare || mode == PlImportMode::copy_compile;
}

bool compiles_fully(PlImportMode mode)
{
    return mode == PlImportMode::compile || mode == PlImportMode::copy_compile;
}

// The file's bytes as the entry's whole source; the comment the entry had stays.
bool copy_into_entry(std::string_view file, std::string_view library, std::string_view source_entry)
{
    const auto text = read_text_file(file);
    if (!text)
        return false;
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
    if (!handle)
        return false;
    const ByteSpan bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    return lmi_store_entry(*handle, source_entry, bytes) == LmiResult::ok;
}

// Works from the source the library already holds, so in the copy modes it has to run after the
// copy. A query counts as done without any compiler being called.
bool compile_entry(PlRun& run, std::string_view library, std::string_view name, PlTreeKind kind, PlImportMode mode)
{
    if (kind == PlTreeKind::query)
        return true;
    const std::string compiled = pl_compiled_entry(std::string(name), kind);
    // Grid forms have no pass for type definitions alone: with declare or copy_declare this
    // returns true at once, and with the two full modes the answer of PL_DLGREGENGF is the result.
    if (kind == PlTreeKind::gridform)
        return !compiles_fully(mode) || PL_DLGREGENGF(run.context, library, compiled);
    ObContext& objects = pl_object_manager(run.context);
    const bool ok = compiles_fully(mode) ? OB_COMPILE_LIB_ENTRY(objects, library, compiled)
                                         : OB_COMPILE_LIB_TYPEDEFS(objects, library, compiled);
    if (!ok)
        sys_show_entry_compile_errors(run.context, run.owner);
    // Freed after the errors have been shown, and after a success too, so that this entry's
    // messages do not linger into the next compile.
    if (run.context.compiler)
        CM_FREE_ERROR_LIST(*run.context.compiler);
    return ok;
}

// Must outlive the dialog, whose procedure keeps a plain pointer to it. The chosen library stays
// empty unless a line is taken, which is how cancelling is told from an answer.
struct LibraryChoice {
    SysPainterContext& context;
    std::optional<std::string> chosen;
};

DialogTemplate destination_template()
{
    using namespace dlg;
    return {"Select Destination Library",
        with_buttons(captioned("&Libraries:", list(library_list).width(50).lines(8)),
            {ok(), cancel(), button(common_help_button, "&Help")})};
}

void take_selected(HWND dialog, LibraryChoice& choice)
{
    const HWND list = GetDlgItem(dialog, library_list);
    const auto line = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    // LB_GETCURSEL gives LB_ERR, which is -1, when no line is selected, as in an empty list. The
    // dialog then stays open.
    if (line < 0)
        return;
    choice.chosen = list_text(list, line);
    EndDialog(dialog, IDOK);
}

LRESULT PL_DLGGETLIBBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLGETLIB", lParam);
        auto& choice = *from_lparam<LibraryChoice>(lParam);
        pl_init_dialog(choice.context, dialog);
        const HWND list = GetDlgItem(dialog, library_list);
        for (const std::string& library : OB_GET_LIBLIST(pl_object_manager(choice.context)))
            list_add(list, library);
        SendMessage(list, LB_SETCURSEL, 0);
        return true;
    }
    // Dialog messages such as WM_SETFONT arrive before WM_INITDIALOG has set the property, so the
    // null test has to come before any use of the choice.
    auto* choice = from_lparam<LibraryChoice>(GetProp(dialog, "PLGETLIB"));
    if (!choice || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        take_selected(dialog, *choice);
        return true;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    case library_list:
        if (HIWORD(lParam) == LBN_DBLCLK)
            take_selected(dialog, *choice);
        return true;
    case common_help_button:
        KV_HelpForDialog(&choice->context, pl_painter_module(), pl_text_help_destination_library);
        return true;
    default:
        return false;
    }
}

} // namespace

bool PL_UTILIMPORTFILE(
    PlRun& run, std::string_view file, std::string_view library, std::string_view source_entry, PlImportMode mode)
{
    const auto dot = source_entry.rfind('.');
    const auto kind = dot == std::string_view::npos ? std::nullopt : pl_source_kind(source_entry.substr(dot + 1));
    // For "w_main.srw" the dot is at 6, so the kind comes from "srw" and the name is "w_main".
    // Without a dot, or with nothing before it, the name is empty and the import is refused.
    std::string name(source_entry.substr(0, dot == std::string_view::npos ? 0 : dot));
    if (!kind || name.empty() || !PL_VALIDATEOBJECTNAME(run.context, name, true)) {
        pl_message(run, pl_text_import_file_missing, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (copies(mode)) {
        if (!copy_into_entry(file, library, source_entry)) {
            pl_message(run, pl_text_import_file_missing, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // Comes before the compile, so after a compile error the text is found in the source entry
        // and no longer in the file.
        delete_file(file);
    }
    if (!compile_entry(run, library, name, *kind, mode)) {
        // The compiled entry still holds what the source copied over was compiled to.
        if (copies(mode) && *kind != PlTreeKind::gridform && *kind != PlTreeKind::query)
            ob_mark_compiled_entry_types_only(pl_object_manager(run.context), library, source_entry);
        return false;
    }
    run.note_changed(library);
    return true;
}

std::optional<std::string> PL_UTILGETIMPORTLIB(SysPainterContext& context, HWND owner)
{
    LibraryChoice choice{context, std::nullopt};
    const DialogTemplate dialog = destination_template();
    pl_dialog_box_param(dialog, owner, PL_DLGGETLIBBOXPROC, to_lparam(&choice));
    return choice.chosen;
}

} // namespace kv
