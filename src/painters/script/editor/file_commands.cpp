// Plain text files. Files hold UTF-8, as every file the environment writes; one that is not valid
// UTF-8 is read as Windows-1252. A file is read whole, however long it is.
//
// Only DOS Open and Save As attach a file to the sheet. Paste From and Copy To exchange text with a
// file and leave the sheet's own file and its modified flag as they were, so that Save still writes
// where it did and Close still asks about unsaved changes.
#include "painters/script/editor/file_commands.h"

#include "frame/services.h"
#include "painters/script/commands.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/strings.h"
#include "platform/controls/edit.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Moves text between the editor and files, and adds or removes line comments. The sheet's kind
// decides what a file means: for database administration and the file editor it is the document
// itself, so loading or fully writing it clears the modified flag; for other sheets the flag
// concerns the script, and writing a file leaves it alone. The path and title change together, and
// an empty title means that no file is attached, which sends Save to Save As. The bool results
// tell a caller whether it may go on.
bool keeps_files(const PsSheet& sheet)
{
    return sheet.kind == PsPainterKind::database_administration || sheet.kind == PsPainterKind::file_editor;
}

// "Text Files (*.TXT),*.TXT," as the file dialogs take it: "Text Files (*.TXT)|*.TXT".
std::string dialog_filter(std::string_view filter)
{
    std::string converted(filter);
    std::ranges::replace(converted, ',', '|');
    while (!converted.empty() && converted.back() == '|')
        converted.pop_back();
    return converted;
}

// Asking for the selection when nothing is selected gives the whole text. A selection from 4 to 9
// gives the five characters from index 4.
std::string text_to_write(PsSheet& sheet, bool selection_only)
{
    std::string text = ps_editor_text(sheet);
    const EditSelection selection = edit_selection(sheet.editor);
    if (selection_only && selection.start < selection.end)
        text = text.substr(selection.start, selection.end - selection.start);
    return text;
}

void take_file(PsSheet& sheet, const std::string& path)
{
    sheet.file_path = path;
    sheet.file_title = std::string(path_file_name(path));
}

} // namespace

void ps_open_file(PsSheet& sheet, bool paste)
{
    // The dialog works on a copy, so cancelling it or failing to read the file leaves the sheet
    // attached to its old path.
    std::string path = sheet.file_path;
    if (SYS_FILE_OPEN_DIALOG(sheet.context, sheet.sheet, "DOS File Open", dialog_filter(sheet.file_filter), path) != 1)
        return;
    const std::optional<std::string> text = read_text_file(path);
    if (!text) {
        ps_message_box(sheet, MB_ICONHAND, ps_text_cannot_open_file, {path});
        return;
    }
    if (paste) {
        edit_replace_selection(sheet.editor, *text);
        ps_set_modified(sheet, true);
        return;
    }
    take_file(sheet, path);
    if (keeps_files(sheet)) {
        ps_put_editor_text(sheet, *text);
        // The flag is set after the text, so its final value does not depend on what replacing the
        // text did to it.
        ps_set_modified(sheet, false);
    } else {
        ps_put_editor_text(sheet, *text);
        ps_set_editor_label(sheet.editor_window, sheet.file_title);
        // Text loaded into a script sheet is a change to the script that has yet to be stored,
        // hence modified.
        ps_set_modified(sheet, true);
    }
}

bool ps_write_file(PsSheet& sheet, const std::string& path, bool selection_only)
{
    // A failed write returns before the flag is touched, so the text still counts as unsaved.
    if (!write_text_file(path, text_to_write(sheet, selection_only))) {
        ps_message_box(sheet, MB_ICONHAND, ps_text_cannot_write_file, {path});
        return false;
    }
    if (keeps_files(sheet) && !selection_only)
        ps_set_modified(sheet, false);
    return true;
}

bool ps_save_file_as(PsSheet& sheet, bool selection_only)
{
    std::string path = sheet.file_path;
    if (SYS_FILE_SAVE_DIALOG(
            sheet.context, sheet.sheet, "", dialog_filter(sheet.file_filter), sheet.file_extension, path)
        != 1)
        return false;
    if (file_exists(path) && ps_message_box(sheet, MB_YESNO | MB_ICONQUESTION, ps_text_replace_file, {path}) != IDYES)
        return false;
    // The new path is taken over after a successful write; until then the sheet keeps its earlier
    // file.
    if (!ps_write_file(sheet, path, selection_only))
        return false;
    if (!selection_only) {
        take_file(sheet, path);
        if (sheet.kind == PsPainterKind::file_editor)
            ps_set_title(sheet);
    }
    SetFocus(sheet.sheet);
    return true;
}

bool ps_save_file(PsSheet& sheet)
{
    if (sheet.file_title.empty())
        return ps_save_file_as(sheet, false);
    return ps_write_file(sheet, sheet.file_path, false);
}

// True lets the caller carry on and discard the text; false stops it, after Cancel or a save that
// did not succeed.
bool ps_file_save_question(PsSheet& sheet)
{
    if (!sheet.modified)
        return true;
    // A script sheet with no file attached has no file to save, so there is nothing to ask.
    if (sheet.file_title.empty() && !keeps_files(sheet))
        return true;
    const std::string title = sheet.file_title.empty() ? std::string("(Untitled)") : sheet.file_title;
    switch (ps_message_box(sheet, MB_YESNOCANCEL | MB_ICONQUESTION, ps_text_save_file, {title})) {
    case IDYES:
        // Saving goes through the sheet's own command, and an answer of 0 stops the caller just as
        // Cancel does.
        return SendMessage(sheet.sheet, WM_COMMAND, ps_cmd_dos_save) != 0;
    case IDNO:
        return true;
    default:
        return false;
    }
}

void ps_new_file(PsSheet& sheet)
{
    if (!ps_file_save_question(sheet))
        return;
    ps_put_editor_text(sheet, "");
    // Path and title are emptied before the title bar is set, so that it is built without the old
    // file.
    sheet.file_path.clear();
    sheet.file_title.clear();
    ps_set_modified(sheet, false);
    ps_set_title(sheet);
}

// Works on whole lines, from the one holding the selection's start to the one holding its end; a
// bare caret means one line. The new text is built first and then put in as a single replacement.
void ps_comment_lines(PsSheet& sheet, bool comment)
{
    const HWND editor = sheet.editor;
    const EditSelection selection = edit_selection(editor);
    const int first = edit_line_from_position(editor, selection.start);
    const int last = edit_line_from_position(editor, selection.end);
    std::optional<WaitCursor> hourglass;
    // The difference is one less than the number of lines, so the hourglass appears from 102 lines
    // on. It goes when the function returns.
    if (last - first > 100)
        hourglass.emplace();
    std::string text;
    for (int line = first; line <= last; ++line) {
        // Uncommenting removes one pair of slashes at the very start of a line. An indented
        // comment is left alone, and "////x" becomes "//x".
        std::string content = edit_line_text(editor, line);
        if (comment)
            content.insert(0, "//");
        else if (content.starts_with("//"))
            content.erase(0, 2);
        text += content;
        // No break after the last line, because the range replaced below stops before that line's
        // own break.
        if (line < last)
            text += "\r\n";
    }
    // Widens the selection to full lines: if the last line starts at 20 and has 7 characters, the
    // end is 27.
    const int start = static_cast<int>(SendMessage(editor, EM_LINEINDEX, first));
    const int end = static_cast<int>(SendMessage(editor, EM_LINEINDEX, last))
        + static_cast<int>(edit_line_text(editor, last).size());
    // Keeps the widened selection from flashing up before it is replaced; the whole editor is
    // repainted at the end.
    SendMessage(editor, WM_SETREDRAW, 0);
    edit_select(editor, start, end);
    SendMessage(editor, WM_SETREDRAW, 1);
    edit_replace_selection(editor, text);
    ps_editor_changed(editor);
    InvalidateRect(editor, nullptr, true);
}

} // namespace kv
