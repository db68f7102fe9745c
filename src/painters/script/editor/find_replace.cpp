// Find, replace, go to line and delete lines. A search reads the editor's text once and compares in
// place, so it costs one pass over the text; Change All finds every match in one pass over one copy
// of the text and then makes the changes from the last to the first, so that each costs only its own
// length however long the script is.
#include "painters/script/editor/find_replace.h"

#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/script/editor/error_list.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/strings.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/caret.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace kv {
namespace {

constexpr int longest_text = 32; // all of which are kept
enum : int { id_find_text = 100, id_match_case = 101, id_replace_text = 102, id_change_all = 103 };
constexpr int id_line = 100;

// Letters in either case: those of plain ASCII by arithmetic, the rest of Windows-1252 as the system lowers them. The
// system pairs each capital with one small letter, so a lowered letter is read from itself and its capital only.
struct FoldedTable {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> capital{}; // of a lowered letter; any other byte stands for itself
    FoldedTable()
    {
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            lower[c] = byte < 0x80
                ? static_cast<unsigned char>(byte + ((static_cast<unsigned char>(byte - 'A') < 26) << 5))
                : static_cast<unsigned char>(AnsiLower(static_cast<char>(c)));
            capital[c] = byte;
        }
        for (int c = 0; c < 256; ++c) {
            if (lower[c] == c)
                continue;
            assert(capital[lower[c]] == lower[c]); // one capital only
            capital[lower[c]] = static_cast<unsigned char>(c);
        }
    }
    unsigned char operator()(unsigned char c) const { return lower[c]; }
};

const FoldedTable folded;

// A text to search, read from the editor once, in place. Without match case the text looked for is kept folded, and
// the text is compared folded. A match begins and ends with one of two bytes each, which are tested a block of places
// at a time in a loop that the compiler widens; only the places that pass are compared in full. A search is one pass
// over the text.
class SearchText {
public:
    SearchText(std::string text, std::string_view wanted, bool match_case)
        : text_(std::move(text))
        , wanted_(wanted)
        , match_case_(match_case)
    {
        if (wanted_.empty())
            return;
        if (!match_case)
            for (char& c : wanted_)
                c = static_cast<char>(folded(static_cast<unsigned char>(c)));
        const auto either = [match_case](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return std::array{byte, match_case ? byte : folded.capital[byte]};
        };
        first_ = either(wanted_.front());
        last_ = either(wanted_.back());
    }

    // The next match at or after `from`, or npos.
    std::size_t find(std::size_t from) const
    {
        const std::size_t length = wanted_.size();
        if (length == 0 || from >= text_.size() || text_.size() - from < length)
            return std::string::npos;
        const std::size_t starts = text_.size() - length + 1; // the places where a match can begin
        std::size_t at = from;
        for (; at + block <= starts; at += block) {
            if (!any_ends_in_block(at))
                continue;
            for (std::size_t place = at; place < at + block; ++place)
                if (matches_at(place))
                    return place;
        }
        for (; at < starts; ++at)
            if (matches_at(at))
                return at;
        return std::string::npos;
    }

private:
    static constexpr std::size_t block = 32;

    bool any_ends_in_block(std::size_t at) const
    {
        const auto* const starts = reinterpret_cast<const unsigned char*>(text_.data()) + at;
        const unsigned char* const ends = starts + wanted_.size() - 1;
        const auto [f0, f1] = first_;
        const auto [l0, l1] = last_;
        unsigned char any = 0;
        for (std::size_t n = 0; n < block; ++n)
            any |= static_cast<unsigned char>(
                ((starts[n] == f0) | (starts[n] == f1)) & ((ends[n] == l0) | (ends[n] == l1)));
        return any != 0;
    }

    bool matches_at(std::size_t place) const
    {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(text_.data()) + place;
        const auto* const wanted = reinterpret_cast<const unsigned char*>(wanted_.data());
        if (match_case_)
            return std::memcmp(bytes, wanted, wanted_.size()) == 0;
        for (std::size_t n = 0; n < wanted_.size(); ++n)
            if (folded(bytes[n]) != wanted[n])
                return false;
        return true;
    }

    std::string text_;
    std::string wanted_;
    bool match_case_;
    std::array<unsigned char, 2> first_{}, last_{}; // the bytes that read as the first and the last looked for
};

std::string item_text(HWND dialog, int id)
{
    return GetWindowText(GetDlgItem(dialog, id)).substr(0, longest_text);
}

void gray_while_empty(HWND dialog, int edit, std::initializer_list<int> buttons)
{
    const bool empty = GetWindowTextLength(GetDlgItem(dialog, edit)) == 0;
    for (const int button : buttons)
        EnableWindow(GetDlgItem(dialog, button), !empty);
}

// Find Text and Replace Text share one procedure; only Replace Text has the edit of the new text.
LRESULT search_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PsSheet* sheet = from_lparam<PsSheet>(KVC_PROPGET(dialog));
    const bool replacing = static_cast<bool>(GetDlgItem(dialog, id_replace_text));
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        sheet = from_lparam<PsSheet>(lParam);
        for (const int id : {int{id_find_text}, int{id_replace_text}})
            SendDlgItemMessage(dialog, id, EM_LIMITTEXT, longest_text);
        SetDlgItemText(dialog, id_find_text, sheet->find_text);
        SetDlgItemText(dialog, id_replace_text, sheet->replace_text);
        CheckDlgButton(dialog, id_match_case, sheet->match_case);
        gray_while_empty(dialog, id_find_text, {IDOK, id_change_all});
        SYS_INIT_DIALOG(sheet->context, dialog);
        return 1;
    case WM_COMMAND:
        if (wParam == id_find_text && HIWORD(lParam) == EN_CHANGE) {
            gray_while_empty(dialog, id_find_text, {IDOK, id_change_all});
        } else if (wParam == IDOK || wParam == id_change_all) {
            sheet->find_text = item_text(dialog, id_find_text);
            sheet->match_case = IsDlgButtonChecked(dialog, id_match_case);
            if (replacing) {
                sheet->replace_text = item_text(dialog, id_replace_text);
                EndDialog(dialog, static_cast<int>(wParam));
            } else {
                EndDialog(dialog, ps_find(*sheet, true) ? 1 : 0);
            }
        } else if (wParam == IDCANCEL) {
            EndDialog(dialog, 2);
        }
        return 1;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

LRESULT goto_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dialog, id_line, EM_LIMITTEXT, 4);
        gray_while_empty(dialog, id_line, {IDOK});
        if (const PsSheet* sheet = from_lparam<PsSheet>(lParam))
            SYS_INIT_DIALOG(sheet->context, dialog);
        return 1;
    case WM_COMMAND:
        if (wParam == id_line && HIWORD(lParam) == EN_CHANGE)
            gray_while_empty(dialog, id_line, {IDOK});
        else if (wParam == IDOK) {
            if (const std::optional<int> line = GetDlgItemInt(dialog, id_line, true))
                EndDialog(dialog, *line);
            else
                MessageBeep();
        } else if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

DialogTemplate find_template()
{
    using namespace dlg;
    return {"Find Text",
        with_buttons(column({grid({{label("&Search For:"), edit(id_find_text).width(32)}}),
                         check(id_match_case, "&Match Upper/Lowercase")}),
            {ok(), cancel()})};
}

DialogTemplate replace_template()
{
    using namespace dlg;
    return {"Replace Text",
        with_buttons(column({grid({{label("&Search For:"), edit(id_find_text).width(32)},
                                 {label("Change &To:"), edit(id_replace_text).width(32)}}),
                         check(id_match_case, "&Match Upper/Lowercase")}),
            {default_button(IDOK, "Search and &Verify"), button(id_change_all, "Change &All"), cancel()})};
}

DialogTemplate goto_template()
{
    using namespace dlg;
    return {"Goto Line", with_buttons(grid({{label("&Line Number:"), edit(id_line).width(6)}}), {ok(), cancel()})};
}

void show_not_found(PsSheet& sheet)
{
    ps_message_box(sheet, MB_ICONHAND, ps_text_find_failed, {sheet.find_text});
}

} // namespace

bool ps_find(PsSheet& sheet, bool show_hourglass)
{
    if (sheet.find_text.empty())
        return false;
    std::optional<WaitCursor> hourglass;
    if (show_hourglass)
        hourglass.emplace();
    const SearchText text(ps_editor_text(sheet), sheet.find_text, sheet.match_case);
    const std::size_t found = text.find(edit_selection(sheet.editor).end);
    if (found == std::string::npos)
        return false;
    const int start = static_cast<int>(found);
    ps_editor_select(sheet.editor, start, start + static_cast<int>(sheet.find_text.size()));
    return true;
}

void ps_find_command(PsSheet& sheet)
{
    const int result = KVC_DIALOGBOXPARAM(find_template(), sheet.sheet, search_dialog, to_lparam(&sheet));
    if (result == 0)
        show_not_found(sheet);
}

void ps_find_next_command(PsSheet& sheet)
{
    if (!ps_find(sheet, true))
        show_not_found(sheet);
}

void ps_replace_command(PsSheet& sheet)
{
    const int result = KVC_DIALOGBOXPARAM(replace_template(), sheet.sheet, search_dialog, to_lparam(&sheet));
    if (result == ps_replace_verify || result == ps_replace_everything)
        ps_replace_all(sheet, result);
}

int ps_replace_all(PsSheet& sheet, int mode)
{
    const int count = ps_replace_matches(sheet, mode);
    ps_message_box(sheet, MB_ICONINFORMATION, ps_text_replaced_count, {count});
    return count;
}

int ps_replace_matches(PsSheet& sheet, int mode)
{
    const HWND editor = sheet.editor;
    const int wanted = static_cast<int>(sheet.find_text.size());
    const int inserted = static_cast<int>(sheet.replace_text.size());
    HideCaret(editor);
    const WaitCursor hourglass;
    int count = 0;
    if (mode == ps_replace_everything && wanted > 0) {
        // Every match after the selection, each search going on behind the last match.
        const SearchText text(ps_editor_text(sheet), sheet.find_text, sheet.match_case);
        std::vector<int> matches;
        for (std::size_t at = text.find(edit_selection(editor).end); at != std::string::npos;
            at = text.find(at + wanted))
            matches.push_back(static_cast<int>(at));
        // In the text's order, so that the last change made, the one Undo takes back, is the last match.
        SendMessage(editor, WM_SETREDRAW, 0);
        for (const int at : matches) {
            const int moved = count * (inserted - wanted);
            edit_select(editor, at + moved, at + moved + wanted);
            edit_replace_selection(editor, sheet.replace_text);
            ++count;
        }
        SendMessage(editor, WM_SETREDRAW, 1);
        if (count > 0)
            InvalidateRect(editor, nullptr, true);
    } else if (mode == ps_replace_verify) {
        while (ps_find(sheet, false)) {
            const int answer = ps_message_box(
                sheet, MB_YESNOCANCEL | MB_ICONQUESTION, ps_text_replace_this, {sheet.find_text, sheet.replace_text});
            if (answer == IDCANCEL)
                break;
            if (answer == IDYES) {
                edit_replace_selection(editor, sheet.replace_text);
                ++count;
            }
        }
    }
    ps_editor_changed(editor);
    ShowCaret(editor);
    return count;
}

void ps_goto_command(PsSheet& sheet)
{
    const int line = KVC_DIALOGBOXPARAM(goto_template(), sheet.sheet, goto_dialog, to_lparam(&sheet));
    if (line > 0)
        ps_goto_line(sheet.editor, line, 0);
}

void ps_delete_lines(PsSheet& sheet)
{
    const HWND editor = sheet.editor;
    const EditSelection selection = edit_selection(editor);
    const int first = edit_line_from_position(editor, selection.start);
    const int last = edit_line_from_position(editor, selection.end);
    const int start = static_cast<int>(SendMessage(editor, EM_LINEINDEX, first));
    const int last_start = static_cast<int>(SendMessage(editor, EM_LINEINDEX, last));
    const int length = GetWindowTextLength(editor);
    const int end = std::min(length, last_start + static_cast<int>(edit_line_text(editor, last).size()) + 2);
    if (end <= start)
        return;
    SendMessage(editor, WM_SETREDRAW, 0);
    edit_select(editor, start, end);
    SendMessage(editor, WM_SETREDRAW, 1);
    SendMessage(editor, WM_CUT);
}

} // namespace kv
