// The dialogs of the user-object painter: the kind of a new user object, the styles of custom and
// external user objects, the library of an external control and the class of a VBX control.
#include "painters/userobject/userobject_painter.h"

#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/style/style_apply.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/hosted_controls.h"
#include "vbx/vbx_host.h"

#include <charconv>

namespace kv {
namespace {

// Three modal dialogs built on PainterDialog, with the path and class-name helpers they use. Each
// pu_ entry builds its dialog on the stack, runs it over the owner window and reads a result of 1
// as OK. NewDialog answers with the id of the chosen radio button and may fill the shell block.
// StyleDialog works straight on the sheet: its finish() rebuilds the main object's style and, for
// an external user object, has the first control made again from its record. VbxClassDialog passes
// a file and a class back through two strings that belong to its caller.
enum Control : int {
    // These five numbers stay consecutive and in this range: choose() and on_ok() loop from
    // id_custom to id_non_visual, on_command() tests the same range, and the number itself is what
    // pu_new_dialog() returns.
    id_custom = 2300,
    id_external = 2301,
    id_standard = 2302,
    id_vbx = 2303,
    id_non_visual = 2304,
    id_border = 2310,
    id_hscroll = 2311,
    id_vscroll = 2312,
    id_script = 2315,
    id_types = 2316,
    id_types_label = 2324,
    id_change = 2327,
    id_dll_name = 2328,
    id_class_name = 2329,
    id_text = 2330,
    id_style = 2331,
    id_units_per_line = 2332,
    id_lines_per_page = 2333,
    id_units_per_column = 2334,
    id_columns_per_page = 2335,
    id_help = 2336,
    id_classes = 2337,
    id_file_name = 1152,
    id_browse = 1153,
};

// The position here is also the position in the list box: on_init() adds the names in this order
// and on_ok() uses the selected index to get the name back. The order is not quite alphabetical
// (gridform stands before dropdownlistbox), so the pairing holds only while the list keeps the
// order of insertion.
constexpr std::pair<std::string_view, ObTypeWord> standard_types[] = {{"checkbox", 16463}, {"commandbutton", 16464},
    {"gridform", 16465}, {"dropdownlistbox", 16466}, {"editmask", 16482}, {"graph", 16467}, {"groupbox", 16468},
    {"hscrollbar", 16469}, {"listbox", 16471}, {"multilineedit", 16474}, {"picture", 16460}, {"picturebutton", 16483},
    {"radiobutton", 16476}, {"singlelineedit", 16479}, {"statictext", 16461}, {"vscrollbar", 16481}};

// Registers the module at the first call and returns the same handle afterwards. The string
// numbers are the ones the dialogs below pass to KV_HelpForDialog, so the two must change
// together.
HINSTANCE module()
{
    static const HINSTANCE made = [] {
        static const StringResource strings[] = {{2513, "user object, new"}, {2517, "custom user object style"},
            {2518, "external user object style"}, {2519, "VBX, selecting"}};
        return register_module("kvudo030", strings);
    }();
    return made;
}

// Reads the leading decimal digits only: "12ab" gives 12. Empty text, a leading sign or space, and
// a number too large for 32 bits all give 0, because from_chars leaves value untouched when it
// fails.
std::uint32_t unsigned_of(std::string_view text)
{
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The radio buttons are switched by hand in choose(), which also keeps the list of standard types
// in step with them. The sheet serves only as context; the results are chosen and, for a standard
// user object, block.standard_class.
class NewDialog final : public PainterDialog {
public:
    NewDialog(KvwsSheet& sheet, PuShellBlock& block)
        : sheet(sheet)
        , block(block)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem kinds = group("Type",
            column({radio(id_custom, "&Custom"), radio(id_external, "&External"), radio(id_non_visual, "&Non-Visual"),
                radio(id_standard, "&Standard"), radio(id_vbx, "&VBX")}));
        return {"New User Object",
            with_buttons(row({kinds,
                             captioned(label("Standard &Types:").named(id_types_label),
                                 list(id_types).lines(8).width(22).with(LBS_NOTIFY).disabled())}),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

    // Starts as 2, the answer pu_new_dialog() also gives for a cancelled dialog, and becomes a
    // radio button's id in on_ok(). No kind has the number 2, so the two cannot be confused.
    int chosen = 2;

private:
    KvwsSheet& sheet;
    PuShellBlock& block;

    void on_init() override
    {
        SYS_INIT_DIALOG(sheet.painter_context, window());
        // Custom is the preset kind, which agrees with the layout creating the types list
        // disabled.
        set_checked(id_custom, true);
        for (const auto& [name, type] : standard_types) {
            // LB_ADDSTRING needs a terminated string, which a string_view does not promise, hence
            // the copy.
            const std::string text(name);
            SendDlgItemMessage(window(), id_types, LB_ADDSTRING, 0, to_lparam(text.c_str()));
        }
    }

    // Leaves exactly one radio button checked: choose(2302) checks Standard and clears 2300, 2301,
    // 2303 and 2304. The types list is usable, and has a selection, only while Standard is the
    // kind.
    void choose(int id)
    {
        for (int kind = id_custom; kind <= id_non_visual; ++kind)
            set_checked(kind, kind == id);
        const bool standard = id == id_standard;
        // The list's enabled state still tells the previous kind here. Only a change to Standard
        // selects the first type; a second click on Standard keeps the type already picked. The
        // call to enable() must therefore stay last.
        if (standard && !IsWindowEnabled(item(id_types)))
            SendDlgItemMessage(window(), id_types, LB_SETCURSEL, 0);
        if (!standard)
            SendDlgItemMessage(window(), id_types, LB_SETCURSEL, static_cast<WPARAM>(-1));
        enable(id_types, standard);
    }

    void on_command(int id, int code) override
    {
        // A double click on a type counts as OK. It is posted, not sent, so the list box finishes
        // its own notification before the dialog closes.
        if (id >= id_custom && id <= id_non_visual)
            choose(id);
        else if (id == id_types && code == LBN_DBLCLK)
            PostMessage(window(), WM_COMMAND, IDOK);
        else if (id == id_help)
            KV_HelpForDialog(sheet.painter_context, module(), 2513);
    }

    bool on_ok() override
    {
        for (int kind = id_custom; kind <= id_non_visual; ++kind)
            if (checked(kind)) {
                chosen = kind;
                break;
            }
        // Without a selection LB_GETCURSEL gives -1, text stays empty and pu_standard_class()
        // falls back to 16464. For the other kinds block.standard_class is left as the caller had
        // it.
        if (chosen == id_standard) {
            const int index = static_cast<int>(SendDlgItemMessage(window(), id_types, LB_GETCURSEL));
            std::string text;
            if (index >= 0)
                text = standard_types[static_cast<std::size_t>(index)].first;
            block.standard_class = pu_standard_class(text);
        }
        return true;
    }
};

// The first control of an external user object carries its library, class, text and style.
FnControlRecord* external_record(KvwsSheet& sheet)
{
    // Null when the sheet has no controls or the first one has no record; both users of this
    // function test for that.
    return sheet.controls.empty() || !sheet.controls.front()->record ? nullptr : sheet.controls.front()->record.get();
}

// One class serves two layouts that share the border and scroll bar boxes. It ends itself through
// EndDialog, with 1 for stored and 2 for given up, so on_ok() and on_cancel() both answer false.
class StyleDialog final : public PainterDialog {
public:
    StyleDialog(KvwsSheet& sheet, bool external)
        : sheet(sheet)
        , external(external)
    {
    }

    // Not static, unlike the other layouts, because the external flag decides which fields exist.
    // The dialog object has to be built before its template.
    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem bars =
            column({check(id_border, "&Border"), check(id_hscroll, "HScr&oll Bar"), check(id_vscroll, "&VScroll Bar")});
        if (!external)
            return {"Custom User Object Style",
                with_buttons(column({grid({{label("&Units Per Scroll Column:"), edit(id_units_per_column).width(6)},
                                         {label("Scroll Columns Per P&age:"), edit(id_columns_per_page).width(6)},
                                         {label("U&nits Per Scroll Line:"), edit(id_units_per_line).width(6)},
                                         {label("Scroll &Lines Per Page:"), edit(id_lines_per_page).width(6)}}),
                                 bars}),
                    {ok(), cancel(), button(id_script, "&Script"), button(id_help, "&Help")})};
        return {"External User Object Style",
            with_buttons(
                column({grid({{label("DLL &Name:"), edit(id_dll_name).width(36)},
                            {label("&Class Name:"), edit(id_class_name).width(20).with(ES_LOWERCASE)},
                            {label("&Text:"), edit(id_text).width(30)}, {label("Sty&le:"), edit(id_style).width(12)}}),
                    bars}),
                {ok(), cancel(), button(id_script, "&Script"), button(id_change, "&Change..."),
                    button(id_help, "&Help")})};
    }

private:
    KvwsSheet& sheet;
    // Also decides which fields on_init() and finish() may touch, since those of the other layout
    // were never created.
    bool external;

    void on_init() override
    {
        SYS_INIT_DIALOG(sheet.painter_context, window());
        KvwsMainObject& object = sheet.main_object;
        if (external) {
            SendDlgItemMessage(window(), id_dll_name, EM_LIMITTEXT, 160);
            SendDlgItemMessage(window(), id_class_name, EM_LIMITTEXT, 32);
            SendDlgItemMessage(window(), id_text, EM_LIMITTEXT, 64);
            FnControlRecord* record = external_record(sheet);
            // Stays null when there is no record or when the record holds the data of another kind
            // of control; both cases are treated like a library not yet named.
            const auto* data = record ? std::get_if<FnUserObjectData>(&record->class_data) : nullptr;
            if (!data || data->library_name.empty()) {
                // With no library yet, the file selection comes before the dialog can be used.
                // Giving it up ends the whole dialog with 2, and the return skips the remaining
                // fields. Otherwise the class name is proposed from the file's name.
                const std::optional<std::string> path =
                    PU_UTILGETDLLNAME(*sheet.painter_context, window(), std::nullopt);
                if (!path) {
                    EndDialog(window(), 2);
                    return;
                }
                set_text(id_dll_name, *path);
                set_text(id_class_name, pu_class_from_path(*path));
                set_text(id_style, "0");
            } else {
                set_text(id_dll_name, data->library_name);
                set_text(id_class_name, data->class_name);
                set_text(id_text, record->text);
                // The mask removes the bits that are set elsewhere: child, visible, both clip
                // styles, border and the two scroll bars. A record style of 0x50800001 is shown as
                // 1.
                set_text(id_style, std::to_string(record->style & 0xA94FFFFFu));
            }
        } else {
            // The scroll values are shown as unsigned 16-bit numbers, so a stored -1 appears as
            // 65535. finish() cuts to the same width when it reads them back.
            set_text(id_units_per_line, std::to_string(static_cast<std::uint16_t>(object.scroll.units_per_line)));
            set_text(id_lines_per_page, std::to_string(static_cast<std::uint16_t>(object.scroll.lines_per_page)));
            set_text(id_units_per_column, std::to_string(static_cast<std::uint16_t>(object.scroll.units_per_column)));
            set_text(id_columns_per_page, std::to_string(static_cast<std::uint16_t>(object.scroll.columns_per_page)));
        }
        set_checked(id_border, object.style & WS_BORDER);
        set_checked(id_hscroll, object.style & WS_HSCROLL);
        set_checked(id_vscroll, object.style & WS_VSCROLL);
    }

    // Runs after finish() has put the new style into the main object; previous_style is the one
    // from before. Edits go into the first control's record, and the control is made again only if
    // something counted as changed.
    void apply_external(std::uint32_t previous_style)
    {
        FnControlRecord* record = external_record(sheet);
        if (!record)
            return;
        auto* data = std::get_if<FnUserObjectData>(&record->class_data);
        if (!data)
            return;
        bool changed = false;
        // Stores at most 160 characters of a field. Text that differs from the record only in
        // letter case leaves the record as it is and does not count as a change.
        const auto take = [&](int id, std::string& field) {
            const std::string text = text_of(id).substr(0, 160);
            if (!equals_ignoring_case(text, field)) {
                field = text;
                changed = true;
            }
        };
        take(id_dll_name, data->library_name);
        take(id_class_name, data->class_name);
        take(id_text, record->text);
        // A reference on purpose: the assignment further down writes the typed style back into the
        // main object.
        std::uint32_t& object_style = sheet.main_object.style;
        std::uint32_t style = record->style;
        if (object_style != previous_style) {
            // Takes out the old object bits and puts in the new ones, leaving the record's other
            // bits alone. When the border is cleared, previous 0x46800000 and new 0x46000000 turn
            // a record style of 0x50800001 into 0x56000001.
            style = (style & ~previous_style) | object_style;
            changed = true;
        }
        if (text_of(id_style) != std::to_string(style)) {
            // The typed number is joined with the bits from the check boxes: 1 with only the
            // border ticked gives 0x46800001. The main object takes the same value, before
            // WS_VISIBLE may be added to the local copy.
            style = unsigned_of(text_of(id_style)) | object_style;
            object_style = style;
            changed = true;
        }
        if (!changed)
            return;
        // The object's style has no WS_VISIBLE of its own; the control made again shows as it did.
        KvwsControl& control = *sheet.controls.front();
        if (control.has(kvws_visible) || sheet.show_invisibles)
            style |= WS_VISIBLE;
        WaitCursor hourglass;
        // A window's class is fixed when it is created, so a new library or class can only take
        // effect in a new window.
        kvws_recreate_control(sheet, control, style);
    }

    // Shared by OK and Script, so the Script button also stores everything and closes the dialog.
    void finish(bool script)
    {
        KvwsMainObject& object = sheet.main_object;
        // Saved before the next statement overwrites it; apply_external() needs the old bits to
        // know which ones to take out of the record.
        const std::uint32_t previous = object.style;
        object.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (checked(id_border) ? WS_BORDER : 0)
            | (checked(id_hscroll) ? WS_HSCROLL : 0) | (checked(id_vscroll) ? WS_VSCROLL : 0);
        if (external) {
            apply_external(previous);
        } else {
            // Only the low 16 bits are kept: 70000 is stored as 4464, and text that is not a
            // number as 0.
            object.scroll.units_per_line = static_cast<int>(unsigned_of(text_of(id_units_per_line)) & 0xFFFF);
            object.scroll.lines_per_page = static_cast<int>(unsigned_of(text_of(id_lines_per_page)) & 0xFFFF);
            object.scroll.units_per_column = static_cast<int>(unsigned_of(text_of(id_units_per_column)) & 0xFFFF);
            object.scroll.columns_per_page = static_cast<int>(unsigned_of(text_of(id_columns_per_page)) & 0xFFFF);
        }
        sheet.modified = true;
        if (sheet.surface)
            InvalidateRect(sheet.surface, nullptr, true);
        // The values are stored and the dialog is told to end before the script call, so that call
        // meets a finished sheet. The object belongs to the sheet, not to the dialog, and stays
        // valid.
        EndDialog(window(), 1);
        if (script)
            KVWS_SCRIPTINVOKE(sheet, object.class_id);
    }

    void on_command(int id, int) override
    {
        if (id == id_script)
            finish(true);
        else if (id == id_change) {
            // Replaces only the library's path; the class name stays as it was typed, unlike at
            // the first selection in on_init(). A cancelled selection changes nothing.
            if (const std::optional<std::string> path =
                    PU_UTILGETDLLNAME(*sheet.painter_context, window(), text_of(id_dll_name)))
                set_text(id_dll_name, *path);
        } else if (id == id_help)
            KV_HelpForDialog(sheet.painter_context, module(), external ? 2518 : 2517);
    }

    bool on_ok() override
    {
        finish(false);
        // finish() has already ended the dialog with its own result.
        return false;
    }

    bool on_cancel() override
    {
        if (sheet.surface)
            InvalidateRect(sheet.surface, nullptr, true);
        EndDialog(window(), 2);
        return false;
    }
};

// Holds references to the caller's two strings, which must outlive the dialog. The file name fills
// its field at the start; the class field is filled from the library's classes, not from the
// string passed in.
class VbxClassDialog final : public PainterDialog {
public:
    VbxClassDialog(SysPainterContext& context, std::string& file_name, std::string& class_name)
        : context(context)
        , file_name(file_name)
        , class_name(class_name)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Select VBX Control",
            with_buttons(
                column({grid({{label("&File Name:"), edit(id_file_name).width(36), button(id_browse, "&Browse...")},
                            {label("&Class Name:"), edit(id_class_name).width(20).with(ES_LOWERCASE)}}),
                    captioned("C&lasses:", list(id_classes).lines(6).with(LBS_NOTIFY))}),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

private:
    SysPainterContext& context;
    std::string& file_name;
    std::string& class_name;

    void on_init() override
    {
        SYS_INIT_DIALOG(&context, window());
        set_text(id_file_name, file_name);
        list_classes();
    }

    // Loads the library just long enough to copy its class names into the list. Runs at the start,
    // after Browse, and when the file name field loses the focus.
    void list_classes()
    {
        WaitCursor hourglass;
        const HWND list = item(id_classes);
        // Emptied before anything can fail, so the classes of a previous file never stay beside a
        // name that cannot be loaded.
        SendMessage(list, LB_RESETCONTENT);
        VbxLibrary* library = nullptr;
        // An empty name returns before VBX_INIT is called, so there is nothing to end. Once
        // VBX_INIT has succeeded, each way out below goes through VBX_TERM.
        if (text_of(id_file_name).empty() || VBX_INIT(module()) != 0)
            return;
        // The library's controls draw through the runtime's services, as they will in the run.
        vbx_register_runtime({.windows = &fn_user_object_host(), .recreate = FN_CTLRECREATE});
        if (VBX_LOADLIBRARY(library, module(), text_of(id_file_name)) != 0) {
            VBX_TERM();
            return;
        }
        VBX_ENUMLIBCLASSES(library, [&](std::string_view name) {
            const std::string text(name);
            SendMessage(list, LB_ADDSTRING, 0, to_lparam(text.c_str()));
        });
        // The library is released before the VBX host is ended; the names were copied into the
        // list box while it was loaded.
        VBX_FREELIBRARY(library);
        VBX_TERM();
        if (SendMessage(list, LB_GETCOUNT) > 0) {
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the class field has to be filled by a direct
            // call. With no classes found the field keeps its text.
            SendMessage(list, LB_SETCURSEL, 0);
            show_selected_class();
        }
    }

    void show_selected_class()
    {
        const int index = static_cast<int>(SendDlgItemMessage(window(), id_classes, LB_GETCURSEL));
        if (index >= 0)
            set_text(id_class_name, list_text(item(id_classes), index));
    }

    void on_command(int id, int code) override
    {
        if (id == id_browse) {
            OPENFILENAME request{.hwndOwner = window(),
                .lpstrFilter = {{"VBX(*.vbx)", "*.vbx"}},
                .lpstrTitle = "Select VBX Control",
                .Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                .lpstrDefExt = "vbx"};
            if (KVC_GETOPENFILENAME(request)) {
                set_text(id_file_name, request.lpstrFile);
                // Setting the text does not raise EN_KILLFOCUS, so the new file's classes are
                // listed here. Typed names wait until the field is left, which spares a library
                // load at each key.
                list_classes();
            }
        } else if (id == id_file_name && code == EN_KILLFOCUS) {
            list_classes();
        } else if (id == id_classes && code == LBN_SELCHANGE) {
            show_selected_class();
        } else if (id == id_help) {
            KV_HelpForDialog(&context, module(), 2519);
        }
    }

    bool on_ok() override
    {
        file_name = text_of(id_file_name).substr(0, 160);
        class_name = text_of(id_class_name).substr(0, 120);
        // A file name is required, while an empty class name is accepted.
        return !file_name.empty();
    }
};

} // namespace

// Compares exactly, with letter case: "picture" gives 16460, but "Picture" or an unknown name
// gives 16464, the word for commandbutton.
ObTypeWord pu_standard_class(std::string_view type)
{
    for (const auto& [name, class_type] : standard_types)
        if (name == type)
            return class_type;
    return 16464;
}

// Returns 2300 to 2304 for the kind, or 2 when the dialog did not end with OK.
// block.standard_class is set only along with 2302.
int pu_new_dialog(KvwsSheet& sheet, PuShellBlock& block)
{
    NewDialog dialog(sheet, block);
    return dialog.run(NewDialog::layout(), sheet.sheet_window) == 1 ? dialog.chosen : 2;
}

// Returns 1 once the style is stored and 2 otherwise, which includes a file selection given up
// before the dialog could be used.
int pu_style_dialog(KvwsSheet& sheet, bool external)
{
    StyleDialog dialog(sheet, external);
    return dialog.run(dialog.layout(), sheet.sheet_window) == 1 ? 1 : 2;
}

// Splits into folder and file name. The last slash is dropped, a drive colon is kept:
// "C:\ctl\a.dll" gives "C:\ctl" and "a.dll", "C:a.dll" gives "C:" and "a.dll". A bare name gives
// two empty strings.
std::pair<std::string, std::string> pu_split_path(std::string_view path)
{
    if (const std::size_t slash = path.find_last_of("/\\"); slash != std::string_view::npos)
        return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
    if (const std::size_t colon = path.rfind(':'); colon != std::string_view::npos)
        return {std::string(path.substr(0, colon + 1)), std::string(path.substr(colon + 1))};
    return {};
}

// Takes the file name up to its first dot: "C:\ctl\gauge.dll" gives "gauge", "/usr/lib/libgrid.so"
// gives "grid", and "libgrid.dll" keeps its prefix as "libgrid".
std::string pu_class_from_path(std::string_view path)
{
    std::size_t start = path.find_last_of("/\\");
    if (start == std::string_view::npos)
        start = path.rfind(':');
    std::string_view name = start == std::string_view::npos ? path : path.substr(start + 1);
    // A shared library on this system is named lib<name>.so; the control's class is the name.
    if (name.starts_with("lib") && name.ends_with(".so"))
        name.remove_prefix(3);
    return std::string(name.substr(0, name.find('.')));
}

// Returns no value when the selection is cancelled, which callers must tell apart from a path. A
// given path only sets the folder and the name the selection starts with.
std::optional<std::string> PU_UTILGETDLLNAME(
    SysPainterContext& context, HWND owner, std::optional<std::string_view> path)
{
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"Custom Control(*.dll)", "*.dll;*.so"}},
        .lpstrTitle = "Select Custom Control DLL",
        .Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
        .lpstrDefExt = "dll"};
    if (path) {
        auto [folder, name] = pu_split_path(*path);
        request.lpstrInitialDir = folder;
        request.lpstrFile = name;
    }
    (void)context;
    if (!KVC_GETOPENFILENAME(request))
        return std::nullopt;
    return request.lpstrFile;
}

// True only after OK; the caller should use the two strings only then.
bool pu_select_vbx_control(SysPainterContext& context, HWND owner, std::string& file_name, std::string& class_name)
{
    VbxClassDialog dialog(context, file_name, class_name);
    return dialog.run(VbxClassDialog::layout(), owner) == 1;
}

} // namespace kv
