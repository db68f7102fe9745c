/*
 * Searches the source of chosen library entries for a text and runs the two dialogs around that
 * search. A source is cut into blocks where it can be, its lines are tested by one finder built
 * for the whole search, and the hits gather as parts within a group for each entry that has a
 * match. The groups are then flattened into rows, which serve the match list, the printout and the
 * text file alike. The search dialog and the match list alternate until the user cancels the
 * search or goes to a painter. The state structs passed to the dialogs refer to the caller's text
 * and options, so what was typed and ticked outlives a dialog.
 */
#include "painters/library/dialogs/search.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/messages.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/source_entry.h"
#include "objmgr/source_slots.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "print/print.h"

#include <fmt/core.h>

#include <algorithm>

namespace kv {
namespace {

std::string without_tabs(std::string_view line)
{
    std::string text(line);
    std::ranges::replace(text, '\t', ' ');
    return text;
}

// The lines of a text, cut at CR or LF, each with its number from 1; CR LF ends one line.
template <typename Visit>
void for_each_line(std::string_view text, Visit visit)
{
    // Empty lines inside a run of line ends are counted but not visited: in "a\r\n\r\nb" the
    // visitor gets "a" as 1 and "b" as 3. An empty text visits nothing.
    int number = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        // A visitor that returns false ends the walk, which is how a block's end line stops the
        // search.
        if (!visit(text.substr(start, end - start), number))
            return;
        start = end;
        // Steps over the whole run of line ends. LF always counts, CR only when no LF follows it,
        // so CR LF adds one and a lone CR adds one too.
        for (; start < text.size() && (text[start] == '\r' || text[start] == '\n'); ++start)
            if (text[start] == '\n' || start + 1 == text.size() || text[start + 1] != '\n')
                ++number;
    }
}

std::string first_line(std::string_view text)
{
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

// The word that follows `word` and a blank, up to the next blank or tab, or empty when there is
// none. In "global type w_main from window", "type" gives "w_main". Case is ignored in finding it
// but kept in the result.
std::string word_after(std::string_view line, std::string_view word)
{
    // Positions found in the lowered copy are used in the line itself, so both must have the same
    // length.
    const std::string low = AnsiLower(line);
    auto at = low.find(std::string(word) + " ");
    if (at == std::string::npos)
        return {};
    at += word.size() + 1;
    const auto end = line.find_first_of(" \t", at);
    return std::string(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

// The name in a function's head: "public function integer f_add (integer a)" is cut at the
// parenthesis, loses its trailing blanks and gives "f_add". Without a parenthesis the result is
// empty.
std::string word_before_parenthesis(std::string_view line)
{
    const auto open = line.find('(');
    if (open == std::string_view::npos)
        return {};
    std::string_view head = line.substr(0, open);
    while (!head.empty() && head.back() == ' ')
        head.remove_suffix(1);
    const auto blank = head.find_last_of(' ');
    return std::string(blank == std::string_view::npos ? head : head.substr(blank + 1));
}

// The whole line must equal one of the endings, whatever its case, so "end if" or "end choose"
// inside a script does not end the block.
bool is_block_end(std::string_view line)
{
    const std::string low = AnsiLower(line);
    for (const std::string_view end : {"end function", "end on", "end subroutine", "end type", "end variables"})
        if (low == end)
            return true;
    return false;
}

// Gathers the matching parts of one entry. The finder and the options are references and must
// outlive it; the group is moved out once the entry is done.
struct Collector {
    const PlTextFinder& finder;
    const PlSearchOptions& options;
    PlMatchGroup group;

    // Searches a block's lines; `numbered` for scripts.
    void search(std::string_view text, PlMatchPart part, bool numbered, bool stop_at_end)
    {
        // Numbered as the script painter and the compile errors number them: from the line after a head that
        // stands alone ("on open"), or from the head's own line when the script goes on behind it.
        const std::size_t head_end = text.find_first_of(";\r\n");
        // With "on open" on a line of its own, the second line of the text becomes 1. With "on
        // open;x = 1" the head's line is itself 1. A match in a head that stands alone gets 0,
        // which the rows treat as not counted.
        const int head_lines = numbered && head_end != std::string_view::npos && text[head_end] != ';' ? 1 : 0;
        for_each_line(text, [&](std::string_view line, int number) {
            std::string_view shown = line;
            while (!shown.empty() && (shown.front() == ' ' || shown.front() == '\t'))
                shown.remove_prefix(1);
            // Tested without the indentation, so an indented end line also stops the search. The
            // end line itself is never reported.
            if (stop_at_end && is_block_end(shown))
                return false;
            // The search runs on the line as it stands, so a text that begins with a blank can
            // match the indentation, though the stored line has lost it.
            if (finder.found_in(line))
                part.lines.push_back({without_tabs(shown), numbered ? number - head_lines : 0});
            return true;
        });
        // A part without a hit is dropped, so an empty list of parts means that the entry has no
        // match.
        if (!part.lines.empty())
            group.parts.push_back(std::move(part));
    }
};

// Function prototypes have no option of their own and fall to the default, so they are searched
// whichever boxes are ticked.
bool searched(const PlSearchOptions& options, PlPartKind kind)
{
    switch (kind) {
    case PlPartKind::attributes:
        return options.attributes;
    case PlPartKind::script:
        return options.scripts;
    case PlPartKind::variables:
        return options.variables;
    default:
        return true;
    }
}

void search_blocks(Collector& collector, const std::vector<ObSourceBlock>& blocks, std::string_view object)
{
    // The owner of events whose head names no control. It starts as the object and moves on with
    // each type block, so the blocks must be walked in source order.
    std::string last_control(object);
    for (const ObSourceBlock& block : blocks) {
        const std::string head = first_line(block.text);
        PlMatchPart part{std::string(object), {}, PlPartKind::attributes, {}};
        switch (block.kind) {
        case CmBlockKind::Variables:
        case CmBlockKind::InstanceVariables:
            part.kind = PlPartKind::variables;
            break;
        case CmBlockKind::Type:
            part.name = word_after(head, "type");
            // A structure has no scripts: those after it are the control's or the object's before it.
            if (ob_ancestor_named_in(block.text) != "structure")
                last_control = part.name;
            break;
        case CmBlockKind::Event: {
            part.kind = PlPartKind::script;
            // The word may run on into the script. "on cb_ok.clicked;beep(1)" gives
            // "cb_ok.clicked;beep(1)", with the period at 5 and the semicolon at 13, hence control
            // "cb_ok" and event "clicked".
            const std::string name = word_after(head, "on");
            const auto semicolon = name.find(';');
            const auto period = name.find('.');
            // A period after the semicolon belongs to the statements: "on open;this.x" is event
            // "open" of the last control. Where there is no semicolon its position is npos, the
            // largest value, so a period still counts.
            part.name = period != std::string::npos && period < semicolon ? name.substr(0, period) : last_control;
            part.event = name.substr(period != std::string::npos && period < semicolon ? period + 1 : 0,
                semicolon == std::string::npos
                    ? std::string::npos
                    : semicolon - (period != std::string::npos && period < semicolon ? period + 1 : 0));
            // An event must not stay without a name, since script_of takes a script part with an
            // empty event for a function. What follows "on " up to the semicolon is used instead.
            if (part.event.empty()) {
                const auto at = head.find(';');
                part.event = head.substr(3, at == std::string::npos ? std::string::npos : at - 3);
            }
            break;
        }
        case CmBlockKind::Function:
        case CmBlockKind::Subroutine:
            part.kind = PlPartKind::script;
            // The event stays empty here, and that marks the part as a function later.
            part.name = word_before_parenthesis(head);
            break;
        case CmBlockKind::TypePrototypes:
        case CmBlockKind::ForwardPrototypes:
            part.kind = PlPartKind::functions;
            break;
        // Blocks of other kinds are not searched.
        default:
            continue;
        }
        // Asked only after the switch, because a type block has to update last_control even when
        // attributes are not searched; otherwise later events would get the wrong owner.
        if (!searched(collector.options, part.kind))
            continue;
        // A script's statements may begin on its first line, after the ";"; other blocks' first lines
        // only name them.
        const bool script = part.kind == PlPartKind::script;
        std::string_view text = block.text;
        if (!script)
            text.remove_prefix(std::min(text.size(), head.size()));
        collector.search(text, std::move(part), script, true);
    }
}

// The entry's source up to its first NUL. If the library cannot be opened the text is empty.
std::string read_source(const PlChosenEntry& chosen)
{
    std::string text;
    if (LibraryHandle library = LMI_OPEN_LIBRARY(chosen.library, LibraryMode::read))
        lmi_load_entry(*library, pl_source_entry_of(chosen.entry.name, chosen.entry.kind), text);
    if (const auto end = text.find('\0'); end != std::string::npos)
        text.resize(end);
    return text;
}

} // namespace

// Prepares a quick search: for each character, how far the window may move when that character
// stands just behind it. A character that the text lacks moves the window wholly past it, by the
// text's length plus one.
PlTextFinder::PlTextFinder(std::string_view text, bool match_case)
    : text_(match_case ? std::string(text) : AnsiLower(text))
    , match_case_(match_case)
{
    // A blank of the text also matches a tab, so a tab shifts as a blank does.
    shift_.fill(text_.size() + 1);
    // Going forward lets the last occurrence win, which gives the smallest shift. For "abca" the
    // shifts are a 1, b 3, c 2 and 5 for the rest. A larger shift could jump over a match.
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const auto c = static_cast<unsigned char>(text_[i]);
        shift_[c] = text_.size() - i;
        if (c == ' ')
            shift_['\t'] = text_.size() - i;
        // The text is already lower case but the shift is looked up with the line's raw character,
        // so the capital needs the same entry. Without it, "E" would shift as a character that the
        // text lacks.
        if (!match_case_ && std::isalpha(c))
            shift_[static_cast<unsigned char>(std::toupper(c))] = text_.size() - i;
    }
}

// Looking for "end" in "the end", the window at 0 fails on "t"; the character behind it is a
// blank, which shifts by 4, and the window at 4 matches.
bool PlTextFinder::found_in(std::string_view line) const
{
    const std::size_t length = text_.size();
    // An empty text finds nothing; without this test it would match at once in every line that is
    // searched.
    if (length == 0)
        return false;
    for (std::size_t p = 0; p + length <= line.size();) {
        std::size_t i = 0;
        for (; i < length; ++i) {
            char c = line[p + i];
            if (!match_case_)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The blank rule goes one way: a blank in the text accepts a tab in the line, but a
            // tab in the text accepts only a tab.
            if (c != text_[i] && !(c == '\t' && text_[i] == ' '))
                break;
        }
        if (i == length)
            return true;
        // The window already touches the line's end, so there is no character behind it to look
        // up.
        if (p + length >= line.size())
            return false;
        // The smallest shift is 1, so the window always moves on.
        p += shift_[static_cast<unsigned char>(line[p + length])];
    }
    return false;
}

// The groups come in the order of the entries, and entries without a match leave none. Each group
// holds its own copy of the chosen entry.
std::vector<PlMatchGroup> pl_search_entries(SysPainterContext& context, const std::vector<PlChosenEntry>& entries,
    std::string_view text, const PlSearchOptions& options)
{
    const PlTextFinder finder(text, options.match_case);
    std::vector<PlMatchGroup> groups;
    for (const PlChosenEntry& chosen : entries) {
        SYS_SET_STATUS_TEXT(&context, pl_painter_module(), pl_text_searching, 0, {chosen.entry.name});
        const std::string source = read_source(chosen);
        Collector collector{finder, options, PlMatchGroup{chosen, {}}};
        std::optional<std::vector<ObSourceBlock>> blocks;
        // Where no scan is made, `blocks` stays empty and the whole source is searched as one
        // part.
        if (chosen.entry.kind != PlTreeKind::gridform && chosen.entry.kind != PlTreeKind::query && context.ob_context)
            blocks = OB_SCAN_SOURCE_BLOCKS(*context.ob_context, source);
        // The search by lines does not ask the Search In options, numbers no lines and does not
        // stop at an end line.
        if (blocks)
            search_blocks(collector, *blocks, chosen.entry.name);
        else // Gridforms, queries and whatever does not scan as blocks are searched by lines
            collector.search(source, PlMatchPart{chosen.entry.entry, {}, PlPartKind::attributes, {}}, false, false);
        if (!collector.group.parts.empty())
            groups.push_back(std::move(collector.group));
    }
    SYS_SET_STATUS_TEXT(&context, {}, 150);
    return groups;
}

namespace {

// The script that a part's lines are counted in, for the painter that Go To Painter opens: an event of the
// control or object the part is named after, or a function.
std::optional<SysScriptLine> script_of(const PlMatchGroup& group, const PlMatchPart& part)
{
    if (part.kind != PlPartKind::script)
        return std::nullopt;
    if (!part.event.empty())
        return SysScriptLine{SysScriptLine::Kind::event, part.event, part.name};
    const std::string& entry = group.entry.entry.name;
    // A function named like its entry, ignoring case, is passed without an owner; any other
    // function is passed with the entry as its owner.
    return SysScriptLine{SysScriptLine::Kind::function, part.name, lstrcmpi(part.name, entry) == 0 ? "" : entry};
}

} // namespace

// Turns the groups into flat rows: an optional entry heading, then for each part its headings, its
// lines and a blank row. Rows refer to their group by index, so the groups must keep their order
// for as long as the rows are used.
std::vector<PlMatchRow> pl_match_rows(const std::vector<PlMatchGroup>& groups, const PlSearchOptions& options)
{
    std::vector<PlMatchRow> rows;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const PlMatchGroup& group = groups[g];
        const auto add = [&](std::string text, int line = 0, std::optional<SysScriptLine> script = {}) {
            rows.push_back({std::move(text), g, line, std::move(script)});
        };
        if (options.show_entry)
            add(fmt::format("Entry Name: {}({})", group.entry.library, group.entry.entry.name));
        for (const PlMatchPart& part : group.parts) {
            // Remembered so that a part whose rows are all switched off does not leave a stray
            // blank row.
            const std::size_t before = rows.size();
            const std::optional<SysScriptLine> script = script_of(group, part);
            switch (part.kind) {
            case PlPartKind::attributes:
                add(fmt::format("  Attributes For: {}", part.name));
                break;
            case PlPartKind::variables:
                add(fmt::format("  Variables For: {}", part.name));
                break;
            case PlPartKind::functions:
                add(fmt::format("  Functions For: {}", part.name));
                break;
            case PlPartKind::script:
                // The object's own scripts get no control heading, as the entry heading already
                // names it.
                if (options.show_control && part.name != group.entry.entry.name)
                    add(fmt::format(fmt::runtime(group.entry.entry.kind == PlTreeKind::menu ? "  Item/Function: {}"
                                                                                            : "  Control/Function: {}"),
                        part.name));
                if (options.show_event && !part.event.empty())
                    add(fmt::format("  Event Name: {}", part.event));
                break;
            }
            for (const PlMatchLine& line : part.lines) {
                if (!options.show_line_number && !options.show_line_text)
                    continue;
                std::string text;
                if (options.show_line_number && line.number > 0)
                    text = fmt::format("{:04}: ", line.number);
                // When only numbers are wanted, a line that has none shows its text instead, so
                // the row is not blank.
                if (options.show_line_text || text.empty())
                    text += line.text;
                add("    " + text, line.number, line.number > 0 ? script : std::nullopt);
            }
            if (rows.size() > before)
                add("");
        }
    }
    return rows;
}

namespace {

enum : int {
    search_edit = 6860,
    attributes_box = 6884,
    control_box = 6879,
    entry_box = 6880,
    event_box = 6881,
    number_box = 6882,
    text_box = 6883,
    case_box = 6887,
    scripts_box = 6885,
    variables_box = 6892,
    caption_text = 6890,
    match_list = 6862,
    print_button = 6888,
    copy_button = 6889,
    help_button = 6919,
};

// Ties a check box to the option it stands for. The same table builds the boxes, ticks them when
// the dialog opens and reads them back on OK.
struct OptionBox {
    int id;
    std::string_view text;
    bool PlSearchOptions::* option;
};
// The order here is the order on screen within each group. A new box lands under Display unless
// browse_template names it for Search In, and update_ok has its own lists of ids.
constexpr OptionBox option_boxes[] = {
    {attributes_box, "&Attributes", &PlSearchOptions::attributes},
    {scripts_box, "Scri&pts", &PlSearchOptions::scripts},
    {variables_box, "Va&riables", &PlSearchOptions::variables},
    {control_box, "C&ontrol/Item Name", &PlSearchOptions::show_control},
    {entry_box, "&Entry Name", &PlSearchOptions::show_entry},
    {event_box, "E&vent Name", &PlSearchOptions::show_event},
    {number_box, "Line &Number", &PlSearchOptions::show_line_number},
    {text_box, "&Line Where Found", &PlSearchOptions::show_line_text},
    {case_box, "&Match Upper/Lowercase", &PlSearchOptions::match_case},
};

// What the search dialog works on. `text` and `options` write through to the caller, while
// `groups` carries the result over to the match list.
struct BrowseState {
    SysPainterContext& context;
    const std::vector<PlChosenEntry>& entries;
    std::string& text;
    PlSearchOptions& options;
    std::vector<PlMatchGroup> groups;
};

DialogTemplate browse_template()
{
    using namespace dlg;
    Items search_in;
    Items display;
    for (const OptionBox& box : option_boxes)
        (box.id == attributes_box || box.id == scripts_box || box.id == variables_box ? search_in : display)
            .push_back(check(box.id, std::string(box.text)));
    return {"Browse Library Entries",
        with_buttons(column({captioned("&Search For:", edit(search_edit).width(40)),
                         row({group("Search In", column(search_in)), group("Display", column(display))})}),
            {ok(), cancel(), button(help_button, "&Help")})};
}

// OK needs a text, at least one thing to show and at least one place to search. The
// upper/lowercase box counts for neither, since it only changes how lines are compared.
void update_ok(HWND dialog)
{
    const bool text = !GetDlgItemText(dialog, search_edit).empty();
    const auto any = [&](std::initializer_list<int> ids) {
        return std::ranges::any_of(ids, [&](int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; });
    };
    enable_dialog_item(dialog, IDOK,
        text && any({control_box, entry_box, event_box, number_box, text_box})
            && any({attributes_box, scripts_box, variables_box}));
}

LRESULT PL_UTILBROWSEBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Later messages find the state through this property; those that come before it is set
        // are left to the default handling.
        SetProp(dialog, "PLBROWSE", lParam);
        auto& state = *from_lparam<BrowseState>(lParam);
        pl_init_dialog(state.context, dialog);
        for (const OptionBox& box : option_boxes)
            CheckDlgButton(dialog, box.id, state.options.*box.option ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemText(dialog, search_edit, state.text);
        update_ok(dialog);
        return true;
    }
    auto* state = from_lparam<BrowseState>(GetProp(dialog, "PLBROWSE"));
    if (!state || message != WM_COMMAND)
        return false;
    const int id = LOWORD(wParam);
    // Cancel leaves before anything is read back, so the caller's text and options stay as they
    // were.
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return true;
    }
    if (id == help_button) {
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_browse_entries);
        return true;
    }
    // Other commands, such as typing or ticking a box, may change whether a search is possible, so
    // OK is brought up to date.
    if (id != IDOK) {
        update_ok(dialog);
        return false;
    }
    // Stored before the search because the search reads them; they are kept even if nothing is
    // found.
    for (const OptionBox& box : option_boxes)
        state->options.*box.option = IsDlgButtonChecked(dialog, box.id) == BST_CHECKED;
    state->text = GetDlgItemText(dialog, search_edit);
    state->groups = pl_search_entries(state->context, state->entries, state->text, state->options);
    // Without a match the dialog stays open, so that the text or the options can be changed.
    if (state->groups.empty()) {
        PlRun run{state->context, dialog};
        pl_message(run, pl_text_match_not_found, MB_OK | MB_ICONEXCLAMATION, {state->text});
        return true;
    }
    EndDialog(dialog, IDOK);
    return true;
}

// What the match list works on. `chosen` stays -1 until a row is picked, and is then an index into
// `rows`.
struct MatchState {
    SysPainterContext& context;
    BrowseState& browse;
    std::vector<PlMatchRow> rows;
    std::string caption;
    int chosen = -1;
};

DialogTemplate matches_template()
{
    using namespace dlg;
    // The label is only blanks here; the caption with the count is put in when the dialog starts.
    return {"Matching Library Entries",
        with_buttons(column({label(std::string(50, ' ')).named(caption_text),
                         list(match_list).with(LBS_NOTIFY | WS_HSCROLL).width(70).lines(16).grow()}),
            {default_button(IDOK, "&Go To Painter"), button(print_button, "&Print"), button(copy_button, "&Copy To..."),
                cancel(), button(help_button, "&Help")})};
}

// The caption, its "&" a blank, and then every row, each line ended by CR LF.
std::string match_list_text(const MatchState& state)
{
    std::string text = state.caption;
    std::ranges::replace(text, '&', ' ');
    text += "\r\n\r\n";
    for (const PlMatchRow& row : state.rows)
        text += row.text + "\r\n";
    return text;
}

void print_matches(HWND dialog, MatchState& state)
{
    SYS_SET_STATUS_TEXT(&state.context, pl_painter_module(), pl_text_printing);
    // Without a print job nothing is printed, but the status text is still set back below.
    if (const PrpJobHandle job = PRP_STARTPRINT(dialog, {})) {
        PRP_PRINTSTRING(job, match_list_text(state));
        PRP_ENDPRINT(job);
    }
    SYS_SET_STATUS_TEXT(&state.context, {}, sys_string_idle);
}

// The list goes to a text file. The save dialog leaves a file that exists to us, and we ask in our
// own words whether to replace it.
void copy_to_file(HWND dialog, MatchState& state)
{
    std::string path = "*.txt";
    // Any result but 1 ends the copy before a file or the status text is touched.
    if (SYS_FILE_SAVE_DIALOG(&state.context, dialog, "", "Output text file(*.txt)|*.txt", "txt", path) != 1)
        return;
    PlRun run{state.context, dialog};
    // No is the default button, so pressing Enter does not replace the file.
    if (file_exists(path) && pl_message(run, pl_text_replace_existing_file, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    SYS_SET_STATUS_TEXT(&state.context, pl_painter_module(), pl_text_copying_to_file);
    if (!write_text_file(path, match_list_text(state)))
        pl_message(run, pl_text_copy_to_failed, MB_OK | MB_ICONEXCLAMATION);
    SYS_SET_STATUS_TEXT(&state.context, {}, sys_string_idle);
}

LRESULT PL_UTILBLISTBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLMATCHES", lParam);
        auto& state = *from_lparam<MatchState>(lParam);
        pl_init_dialog(state.context, dialog);
        SetDlgItemText(dialog, caption_text, state.caption);
        const HWND list = GetDlgItem(dialog, match_list);
        // Rows are added in order and the list is not created with a sort style, so a list index
        // is also an index into state.rows. Sorting the list would open the wrong entries.
        for (const PlMatchRow& row : state.rows)
            list_add(list, row.text);
        list_fit_extent(list);
        SendMessage(list, LB_SETCURSEL, 0);
        SetFocus(list);
        // False tells the dialog manager to leave the focus where it was just set, on the list.
        return false;
    }
    auto* state = from_lparam<MatchState>(GetProp(dialog, "PLMATCHES"));
    if (!state || message != WM_COMMAND)
        return false;
    const int id = LOWORD(wParam);
    if (id == IDOK || (id == match_list && HIWORD(lParam) == LBN_DBLCLK)) {
        // With no row selected this is LB_ERR, that is -1, which show_matches turns away.
        state->chosen = static_cast<int>(SendDlgItemMessage(dialog, match_list, LB_GETCURSEL));
        EndDialog(dialog, IDOK);
        return true;
    }
    if (id == copy_button) {
        copy_to_file(dialog, *state);
        return true;
    }
    if (id == print_button) {
        print_matches(dialog, *state);
        return true;
    }
    if (id == help_button) {
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_match_results);
        return true;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return true;
    }
    return false;
}

} // namespace

namespace {

enum class MatchEnd { search_again, done };

// The match list of what the search found. Go To Painter opens the chosen row's entry at its line and keeps the
// results, so that the list comes back.
MatchEnd show_matches(SysPainterContext& context, HWND owner, BrowseState& browse, PlMatchResults& results)
{
    MatchState matches{context, browse, pl_match_rows(browse.groups, browse.options), {}, -1};
    // Counts matching lines, not rows or occurrences: headings are left out, and a line that holds
    // the text twice counts once.
    std::size_t count = 0;
    for (const PlMatchGroup& group : browse.groups)
        for (const PlMatchPart& part : group.parts)
            count += part.lines.size();
    matches.caption = fmt::format(
        fmt::runtime(count == 1 ? "{} &Match Found On \"{}\":" : "{} &Matches Found On \"{}\":"), count, browse.text);
    // Anything but Go To Painter leads back to the search dialog.
    if (pl_dialog_box_param(matches_template(), owner, PL_UTILBLISTBOXPROC, to_lparam(&matches)) != IDOK)
        return MatchEnd::search_again;
    // Without a valid row nothing is opened and the kept results stay untouched.
    if (matches.chosen < 0 || static_cast<std::size_t>(matches.chosen) >= matches.rows.size())
        return MatchEnd::done;
    std::vector<PlChosenEntry> searched = browse.entries;
    // `reopen` stays false while the entry opens, so an activation of the library painter during
    // that time does not find it set. It becomes true only after the jump to the line.
    results = {std::move(searched), browse.groups, false};
    const PlMatchRow& row = matches.rows[static_cast<std::size_t>(matches.chosen)];
    const HWND sheet = pl_open_entry(context, owner, results.groups[row.group].entry);
    // The line is sent only for counted rows and only if the window still exists. SendMessage
    // returns after the message is handled, so the pointer into `matches` is valid for that call
    // but must not be kept by the receiver.
    if (sheet && row.line > 0 && IsWindow(sheet))
        SendMessage(
            sheet, sysm_goto_line, static_cast<WPARAM>(row.line), to_lparam(row.script ? &*row.script : nullptr));
    results.reopen = true;
    return MatchEnd::done;
}

} // namespace

void pl_browse_entries(SysPainterContext& context, HWND owner, const std::vector<PlChosenEntry>& entries,
    std::string& last_text, PlSearchOptions& options, PlMatchResults& results)
{
    // One state serves all rounds, so after Cancel in the match list the search dialog comes back
    // with the last text and options.
    BrowseState browse{context, entries, last_text, options, {}};
    while (pl_dialog_box_param(browse_template(), owner, PL_UTILBROWSEBOXPROC, to_lparam(&browse)) == IDOK)
        if (show_matches(context, owner, browse, results) == MatchEnd::done)
            return;
}

void pl_reopen_match_list(
    SysPainterContext& context, HWND owner, std::string& last_text, PlSearchOptions& options, PlMatchResults& results)
{
    // Cleared first so that the list comes back once for each Go To Painter; show_matches sets it
    // again if another row is opened.
    results.reopen = false;
    if (results.groups.empty())
        return;
    // show_matches overwrites `results` while it still uses the browse state, so the entries and
    // the groups are copied rather than referred to.
    const std::vector<PlChosenEntry> entries = results.entries;
    BrowseState browse{context, entries, last_text, options, results.groups};
    // The kept groups are listed without searching again; only Cancel leads to a new search, over
    // the same entries.
    if (show_matches(context, owner, browse, results) == MatchEnd::search_again)
        pl_browse_entries(context, owner, entries, last_text, options, results);
}

} // namespace kv
