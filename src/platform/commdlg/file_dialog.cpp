// The Open and Save As dialogs. The name field takes a file, a folder to go to, a pattern to list
// by, or a path that ends in any of them.
#include "platform/commdlg/hooked_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

using namespace file_dialog;

constexpr std::string_view parent_folder = "..";
constexpr std::string_view all_files = "*.*";

enum class Purpose { open, save };

// Empty when HOME is not set; fill_places skips an empty place.
std::string home_folder()
{
    const char* home = std::getenv("HOME");
    return home ? path_from_native(home) : "";
}

// Several names are each in quotation marks, since a name may hold blanks.
std::vector<std::string> names_in(std::string_view text, bool several_allowed)
{
    // Text that does not begin with a quotation mark is one name, blanks and all, even where
    // several are allowed.
    if (!several_allowed || !text.starts_with('"'))
        return {std::string(text)};
    std::vector<std::string> names;
    // Splitting `"a b.txt" "c.txt"` at the marks gives an empty part, `a b.txt`, a blank, `c.txt`
    // and an empty part; the blank ones are dropped. Text of nothing but marks gives no names,
    // which on_ok must allow for.
    for (const std::string_view part : split(text, '"')) {
        if (!trim(part).empty())
            names.emplace_back(part);
    }
    return names;
}

// The name field's text, with "~" for the home folder.
std::string named_text(HWND dialog)
{
    std::string text(trim(GetDlgItemText(dialog, name_edit)));
    if (text == "~" || text.starts_with("~/"))
        text.replace(0, 1, home_folder());
    return text;
}

// A pattern lists files and a folder is gone to; neither is a file chosen.
bool names_a_listing(const std::string& text)
{
    // A file that really exists under a name with a wildcard in it counts as a file. on_ok and
    // named_files share this test, so a hook and the dialog agree on what is a choice.
    return (has_wildcard(path_file_name(text)) && !file_exists(text)) || folder_exists(text);
}

// The folder on show is not a member: it is the process's current folder, which go_to changes and
// show_folder reads, and against which typed names are resolved. What is listed there depends on
// patterns_, set by the type list or by a pattern typed in the name field. The request is written
// only by deliver, once on_ok has accepted every path.
class FileDialog final : public HookedDialog<OPENFILENAME> {
public:
    FileDialog(OPENFILENAME& request, Purpose purpose)
        : HookedDialog(request)
        , purpose_(purpose)
    {
    }

private:
    bool has(uint32_t flag) const { return (request_.Flags & flag) != 0; }

    void on_init() override
    {
        if (!request_.lpstrTitle.empty())
            SetWindowText(window(), request_.lpstrTitle);
        show_dialog_item(window(), common_help_button, has(OFN_SHOWHELP));
        show_dialog_item(window(), read_only_box, !has(OFN_HIDEREADONLY));
        CheckDlgButton(window(), read_only_box, has(OFN_READONLY));
        if (has(OFN_ALLOWMULTISELECT))
            SetWindowLong(item(file_list), GWL_STYLE, window_style(item(file_list)) | LBS_EXTENDEDSEL);
        // Comes before the folder changes below, so that the places include the folder the program
        // was in when it opened the dialog.
        fill_places();
        fill_types();

        const std::string_view offered = path_file_name(request_.lpstrFile);
        // Replaces the pattern that fill_types has just set, so a pattern in the request wins over
        // the chosen type and must be read after it.
        if (has_wildcard(offered))
            patterns_ = offered;
        // The file's own folder is tried last and so wins over the initial one; if relative, it is
        // taken from there. A folder that cannot be entered is passed over without a message.
        for (const std::string_view folder :
            {std::string_view(request_.lpstrInitialDir), path_folder(request_.lpstrFile)}) {
            if (!folder.empty())
                set_current_folder(folder);
        }
        show_folder();
        SetDlgItemText(window(), name_edit, offered.empty() ? patterns_ : offered);
    }

    void fill_places()
    {
        for (const std::string& place :
            {std::string("/"), home_folder(), current_folder(), std::string("/media"), std::string("/mnt")}) {
            // Skips what is missing or already there, such as a current folder that is also the
            // home folder. places_ grows in step with the combo box, so an index means the same in
            // both.
            if (!place.empty() && folder_exists(place) && std::ranges::count(places_, place) == 0) {
                places_.push_back(place);
                combo_add(item(places_combo), place);
            }
        }
    }

    void fill_types()
    {
        const auto& filters = request_.lpstrFilter;
        for (const FileFilter& filter : filters)
            combo_add(item(type_combo), filter.description);
        if (filters.empty())
            return;
        // The request counts from 1 and filter_ from 0. With three filters, 0 becomes index 0 and
        // 9 becomes index 2. With no filters the method has already returned, leaving the pattern
        // for all files.
        filter_ = std::clamp(request_.nFilterIndex, 1, static_cast<int>(filters.size())) - 1;
        SendMessage(item(type_combo), CB_SETCURSEL, static_cast<WPARAM>(filter_));
        patterns_ = filters[static_cast<std::size_t>(filter_)].patterns;
    }

    bool is_listed(const FileInfo& file) const
    {
        // Any one pattern is enough, and each is trimmed, so "*.bmp; *.rle" works with its blank.
        return std::ranges::any_of(
            split(patterns_, ';'), [&](auto pattern) { return matches_wildcard(file.name, trim(pattern)); });
    }

    // Rebuilds both lists, the path and the place from the current folder and patterns_, so it
    // must follow a change to either.
    void show_folder()
    {
        const std::string folder = current_folder();
        SetDlgItemText(window(), folder_text, folder);
        // An empty selection at the end puts the caret there, which brings the last part of a long
        // path into view.
        edit_select(item(folder_text), static_cast<int>(folder.size()), static_cast<int>(folder.size()));
        SendMessage(item(file_list), LB_RESETCONTENT);
        SendMessage(item(folder_list), LB_RESETCONTENT);
        if (folder != "/")
            list_add(item(folder_list), parent_folder);
        for (const FileInfo& file : list_folder(folder)) {
            // Folders are listed whatever the pattern. Names that begin with a dot are left out,
            // folders included.
            if (!file.name.starts_with('.') && (file.is_folder || is_listed(file)))
                list_add(item(file.is_folder ? folder_list : file_list), file.name);
        }
        show_nearest_place(folder);
    }

    void show_nearest_place(const std::string& folder)
    {
        std::size_t nearest = 0;
        for (std::size_t i = 0; i < places_.size(); ++i) {
            // The added slashes make whole names match: "/mnt/" is no start of "/mnt2/", so
            // "/mnt2" does not count as inside "/mnt". The longest match wins. The root becomes
            // "//", which matches only the root itself; other folders reach it as the starting
            // value, index 0.
            if ((folder + '/').starts_with(places_[i] + '/') && places_[i].size() > places_[nearest].size())
                nearest = i;
        }
        SendMessage(item(places_combo), CB_SETCURSEL, static_cast<WPARAM>(nearest));
    }

    // An empty folder means staying put, as for the pattern "*.txt" typed without a path, and only
    // lists again. On failure the user is told and the lists stay as they are.
    bool go_to(std::string_view folder)
    {
        if (!folder.empty() && !set_current_folder(folder))
            return refuse(folder, "This folder does not exist, or you may not open it.");
        show_folder();
        return true;
    }

    std::vector<std::string> selected_in(int list_id) const
    {
        std::vector<std::string> names;
        for (const int index : list_selection(item(list_id)))
            names.push_back(list_text(item(list_id), index));
        return names;
    }

    // The folder is in an edit so that a long path can scroll, but it is not for typing in.
    LRESULT on_unhooked(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        // Asks the dialog again as if the path were a static text, so that it gets a label's
        // colours. The second message carries another type, fails this test and goes on to the
        // base class, which ends the recursion.
        if (message == WM_CTLCOLOR && HWND{LOWORD(lParam)} == item(folder_text) && HIWORD(lParam) == CTLCOLOR_EDIT)
            return SendMessage(window(), WM_CTLCOLOR, wParam, MAKELONG(LOWORD(lParam), CTLCOLOR_STATIC));
        return HookedDialog::on_unhooked(message, wParam, lParam);
    }

    void on_command(int id, int code) override
    {
        if (id == file_list && code == LBN_SELCHANGE)
            show_selected_files();
        else if (id == file_list && code == LBN_DBLCLK)
            SendMessage(window(), WM_COMMAND, IDOK, MAKELONG(item(IDOK).value, BN_CLICKED));
        else if (id == folder_list && code == LBN_DBLCLK)
            open_selected_folder();
        else if (id == type_combo && code == CBN_SELCHANGE)
            on_type_chosen();
        else if (id == places_combo && code == CBN_SELENDOK)
            go_to(combo_text(item(places_combo), static_cast<int>(SendMessage(item(places_combo), CB_GETCURSEL))));
    }

    // One name is shown bare and several in the quoted form that names_in takes apart; named_text
    // trims the blank left at the end. With nothing selected the field keeps its text.
    void show_selected_files()
    {
        const std::vector<std::string> names = selected_in(file_list);
        std::string text;
        for (const std::string& name : names)
            text += names.size() == 1 ? name : '"' + name + "\" ";
        if (!names.empty())
            SetDlgItemText(window(), name_edit, text);
    }

    // A name to save under is kept on the way through the folders; a file to open is not.
    void open_selected_folder()
    {
        const std::vector<std::string> folders = selected_in(folder_list);
        if (!folders.empty() && go_to(folders.front()) && purpose_ == Purpose::open)
            SetDlgItemText(window(), name_edit, patterns_);
    }

    // The extension of the chosen type, if it names just one.
    std::string type_extension() const
    {
        // Only the first pattern counts: "*.bmp;*.rle" gives ".bmp". For "*.*" the extension is
        // itself a wildcard, and the result is empty.
        const std::string_view extension = path_extension(trim(split(patterns_, ';').front()));
        return has_wildcard(extension) ? "" : std::string(extension);
    }

    void on_type_chosen()
    {
        const auto chosen = static_cast<std::size_t>(SendMessage(item(type_combo), CB_GETCURSEL));
        // Also catches the list having no selection, since -1 becomes a huge number in the cast.
        if (chosen >= request_.lpstrFilter.size())
            return;
        filter_ = static_cast<int>(chosen);
        patterns_ = request_.lpstrFilter[chosen].patterns;
        show_folder();

        std::string name = GetDlgItemText(window(), name_edit);
        if (purpose_ == Purpose::open || name.empty() || has_wildcard(name))
            name = patterns_;
        else if (!type_extension().empty())
            name = name.substr(0, name.size() - path_extension(name).size()) + type_extension();
        SetDlgItemText(window(), name_edit, name);
    }

    bool on_ok() override
    {
        // With the focus in the folder list, Enter opens the selected folder; the dialog stays
        // open, whatever the name field holds.
        if (GetFocus() == item(folder_list) && !selected_in(folder_list).empty()) {
            open_selected_folder();
            return false;
        }
        const std::string text = named_text(window());
        if (text.empty() || browse_by(text))
            return false;

        std::vector<std::string> paths;
        // Each path is checked before any is delivered, so one refusal leaves the request
        // untouched and the dialog open.
        for (const std::string& name : names_in(text, has(OFN_ALLOWMULTISELECT))) {
            paths.push_back(full_path(with_default_extension(name)));
            if (!is_acceptable(paths.back()))
                return false;
        }
        if (!paths.empty())
            deliver(paths);
        return !paths.empty();
    }

    // True when the text was a folder or a pattern rather than a file.
    bool browse_by(const std::string& text)
    {
        if (!names_a_listing(text))
            return false;
        const bool is_pattern = has_wildcard(path_file_name(text)) && !file_exists(text);
        if (is_pattern)
            patterns_ = path_file_name(text);
        if (go_to(is_pattern ? path_folder(text) : text)) {
            SetDlgItemText(window(), name_edit, patterns_);
            focus_dialog_item(window(), name_edit);
        }
        // True even when the folder could not be entered: the user has been told, and on_ok must
        // not go on to treat the text as a file.
        return true;
    }

    // Brings "bmp", ".BMP" and "*.bmp" to the same ".bmp". An empty lpstrDefExt would give a lone
    // dot, so both callers test for that first.
    std::string default_extension() const { return '.' + AnsiLower(trim_left(request_.lpstrDefExt, "*.")); }

    std::string with_default_extension(const std::string& name) const
    {
        // When opening, an existing file without an extension, such as "README", is taken as it
        // stands.
        const bool is_complete = !path_extension(name).empty() || (purpose_ == Purpose::open && file_exists(name));
        if (is_complete || request_.lpstrDefExt.empty())
            return name;
        // The chosen type's extension is used only if the user has moved away from the type the
        // request came with; otherwise the caller's default applies. This reads nFilterIndex as it
        // came in, so it must run before deliver overwrites it.
        const bool type_was_changed = filter_ + 1 != std::max(request_.nFilterIndex, 1);
        return name + (type_was_changed && !type_extension().empty() ? type_extension() : default_extension());
    }

    // Always false, so that a check can return it directly and on_ok keeps the dialog open.
    bool refuse(std::string_view path, std::string_view reason)
    {
        tell(std::string(path) + "\n\n" + std::string(reason));
        focus_dialog_item(window(), name_edit);
        return false;
    }

    bool confirm(const std::string& path, std::string_view question)
    {
        // No is the default button, so a hasty Enter replaces or creates nothing.
        return tell(path + "\n\n" + std::string(question), MB_YESNO | MB_DEFBUTTON2) == IDYES;
    }

    bool is_acceptable(const std::string& path)
    {
        if (!folder_exists(path_folder(path)))
            return refuse(path, "This folder does not exist.");
        const auto file = file_info(path);
        if (file && file->read_only && has(OFN_NOREADONLYRETURN))
            return refuse(path, "This file is read-only. Choose another name.");
        if (purpose_ == Purpose::save)
            return !file || !has(OFN_OVERWRITEPROMPT) || confirm(path, "This file already exists. Replace it?");
        // Asked before the test for a file that must exist, so a Yes here accepts a missing file
        // even when both flags are set.
        if (!file && has(OFN_CREATEPROMPT))
            return confirm(path, "This file does not exist. Create it?");
        return file || !has(OFN_FILEMUSTEXIST)
            || refuse(path, "This file cannot be found. Check its folder and its name.");
    }

    void set_flag(uint32_t flag, bool on) { request_.Flags = on ? request_.Flags | flag : request_.Flags & ~flag; }

    // Needs at least one path; on_ok sees to that.
    void deliver(const std::vector<std::string>& paths)
    {
        const std::string& first = paths.front();
        request_.files = paths;
        request_.lpstrFile = first;
        request_.lpstrFileTitle = path_file_name(first);
        request_.nFilterIndex = request_.lpstrFilter.empty() ? 0 : filter_ + 1;
        set_flag(OFN_READONLY, IsDlgButtonChecked(window(), read_only_box));
        // Both flags are set or cleared afresh, so a bit left from the request cannot pass for a
        // result. Case does not matter: "A.BMP" does not differ from "bmp", but a name without any
        // extension does.
        set_flag(OFN_EXTENSIONDIFFERENT,
            !request_.lpstrDefExt.empty() && !equals_ignoring_case(path_extension(first), default_extension()));
        set_current_folder(path_folder(first));
    }

    Purpose purpose_;
    std::string patterns_{all_files};
    int filter_ = 0;
    std::vector<std::string> places_;
};

bool choose_file(OPENFILENAME& request, Purpose purpose)
{
    // Taken before the dialog exists, since browsing changes the current folder as it goes. It is
    // put back after Cancel as well as OK; without the flag, even a cancelled dialog leaves the
    // program in the last folder shown.
    const std::string folder = current_folder();
    const bool chosen = FileDialog(request, purpose)
                            .show({purpose == Purpose::open ? "Open" : "Save As", layout("File &Name:", {}, {})});
    if (request.Flags & OFN_NOCHANGEDIR)
        set_current_folder(folder);
    return chosen;
}

} // namespace

DialogItem file_dialog::layout(std::string name_caption, dlg::Items extra, dlg::Items extra_buttons)
{
    using namespace dlg;
    constexpr int file_characters = 32;
    constexpr int folder_characters = 44;
    constexpr int list_lines = 12;
    const DialogItem files = column({
        captioned(label(std::move(name_caption)).named(name_label), edit(name_edit).width(file_characters)),
        list(file_list).lines(list_lines),
        captioned(label("List Files of &Type:").named(type_label), drop_list(type_combo)),
    });
    const DialogItem folders = column({
        captioned("&Directories:", edit(folder_text).width(folder_characters).with(ES_READONLY).without(WS_TABSTOP)),
        list(folder_list),
        // The places a listing starts from. The letter v is one that no template gives its own
        // controls ("&Stock Icons:", "&Skip", "&Picture Files:").
        captioned(label("Dri&ves:").named(places_label), drop_list(places_combo)),
    });
    // The lists go in front of the caller's own rows. The standard buttons likewise come before
    // the caller's, and the read-only box after them.
    extra.insert(extra.begin(), row({files, folders}));
    extra_buttons.insert(extra_buttons.begin(), {ok(), cancel(), button(common_help_button, "&Help")});
    extra_buttons.push_back(check(read_only_box, "&Read Only"));
    return with_buttons(column(std::move(extra)), std::move(extra_buttons));
}

// Works from the window alone, so a hook can call it without the dialog object. Unlike on_ok it
// adds no default extension, and it does not test whether the files exist or ask the user
// anything.
std::vector<std::string> file_dialog::named_files(HWND dialog, bool several_allowed)
{
    const std::string text = named_text(dialog);
    std::vector<std::string> paths;
    if (text.empty() || names_a_listing(text))
        return paths;
    for (const std::string& name : names_in(text, several_allowed))
        paths.push_back(full_path(name));
    return paths;
}

bool GetOpenFileName(OPENFILENAME& request)
{
    return choose_file(request, Purpose::open);
}

bool GetSaveFileName(OPENFILENAME& request)
{
    return choose_file(request, Purpose::save);
}

} // namespace kv
