// Printing a sheet's text under its title, and help on the word at the caret: words with the user's
// prefix go to the user's own help file, every other word to the environment's help.
#include "painters/script/editor/print_help.h"

#include "frame/services.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/strings.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "print/print.h"

namespace kv {
namespace {

// Looked up in the module of the sheet's context, unlike the printing text, which comes from
// ps_module().
constexpr int idle_status_text = 150;

// Dots and parentheses count, so a call such as "a.abs(y)" is one word here; ps_help_on_word cuts
// it down to the name.
bool is_word_character(char c)
{
    return IsCharAlphaNumeric(c) || std::string_view("_$#%-.()").find(c) != std::string_view::npos;
}

std::string user_help_file(const SysPainterContext* context)
{
    return sys_profile_string(context, "kv", "UserHelpFile", SYS_GET_HOME_PATH("KVUSR030.HLP")).substr(0, 160);
}

} // namespace

void ps_print(PsSheet& sheet)
{
    const WaitCursor hourglass;
    SYS_SET_STATUS_TEXT(sheet.context, ps_module(), ps_text_printing);
    std::string heading = sheet.title.substr(0, 255);
    // Only the first dash is changed: "Script - a-b" is headed "Script : a-b".
    if (const std::size_t dash = heading.find('-'); dash != std::string::npos)
        heading[dash] = ':';
    // When no job starts, nothing is printed, but the idle status text below is still put back.
    if (const PrpJobHandle job = PRP_STARTPRINT(sheet.sheet, heading)) {
        PRP_PRINTSTRING(job, heading);
        PRP_PRINTSTRING(job, "\r\n\r\n");
        PRP_PRINTSTRING(job, ps_editor_text(sheet));
        PRP_ENDPRINT(job);
    }
    SYS_SET_STATUS_TEXT(sheet.context, sheet.context ? sheet.context->module : HINSTANCE{}, idle_status_text);
}

std::optional<PsWordRange> ps_word_at_caret(PsSheet& sheet)
{
    const EditSelection selection = edit_selection(sheet.editor);
    if (selection.start != selection.end)
        return std::nullopt;
    const int line = edit_line_from_position(sheet.editor, selection.start);
    const std::string text = edit_line_text(sheet.editor, line);
    const int line_start = static_cast<int>(SendMessage(sheet.editor, EM_LINEINDEX, line));
    // The edit counts positions from the start of the whole text, so the line's start is taken off
    // to index the line and added again in the result. With the line "x = abs(y)" starting at 40
    // and the caret at 45, the index is 5, the ends grow to 4 and 10, and the range is 44 to 50.
    int start = selection.start - line_start;
    int end = start;
    while (start > 0 && is_word_character(text[start - 1]))
        --start;
    while (end < static_cast<int>(text.size()) && is_word_character(text[end]))
        ++end;
    if (start == end)
        return std::nullopt;
    return PsWordRange{line_start + start, line_start + end};
}

// The range holds positions in the whole text, as ps_word_at_caret answers them, and its start
// must not lie past the end of the text, or substr throws.
void ps_help_on_word(PsSheet& sheet, PsWordRange range)
{
    std::string word = ps_editor_text(sheet).substr(range.start, range.end - range.start);
    word = std::string(trim(word, " \t"));
    if (const std::size_t dot = word.find('.'); dot != std::string::npos)
        word = word.substr(dot + 1);
    if (const std::size_t open = word.find('('); open != std::string::npos)
        word = word.substr(0, open);
    const std::string prefix = sys_profile_string(sheet.context, "kv", "UserHelpPrefix", "uf_").substr(0, 40);
    // An empty prefix would match every word, so it turns the user's help off. The comparison
    // ignores case: "UF_Total" matches "uf_".
    const bool users = !prefix.empty() && word.size() >= prefix.size()
        && lstrcmpi(std::string_view(word).substr(0, prefix.size()), prefix) == 0;
    if (users)
        WinHelp(sheet.context ? sheet.context->frame : HWND{}, user_help_file(sheet.context), HELP_KEY,
            to_lparam(word.c_str()));
    else
        SYS_HELP_COMMAND(sheet.context, HELP_KEY, word);
    // Leaves an empty selection at the word's start, which also brings the status line up to date.
    ps_editor_select(sheet.editor, range.start, range.start);
}

} // namespace kv
