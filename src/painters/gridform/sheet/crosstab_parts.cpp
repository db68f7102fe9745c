// A placed crosstab's parts. The surface reports which part a click hit; the model keeps each column's look as
// attribute texts of its crosstab column, which grows on demand, so a column that nobody styled writes nothing.
// The dialogs verify what is typed against a single column "col" of the value's type, which is what "@col" stands
// for when the crosstab runs.
#include "painters/gridform/sheet/crosstab_parts.h"

#include "frame/application/application.h"
#include "gf/definition/expr_compiler.h"
#include "gf/definition/info.h"
#include "painters/gridform/expression_checks.h"
#include "painters/gridform/objects/format_command.h"
#include "painters/gridform/sheet/object_properties.h"
#include "painters/gridform/sheet/painter_bars.h"
#include "painters/gridform/sheet/status_window.h"
#include "painters/gridform/source/crosstab_definition.h"
#include "painters/kit/lists.h"
#include "painters/shared/dialogs/format_dialog.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/kernel/text.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <algorithm>
#include <charconv>

namespace kv {
namespace {

using Area = GfdCrosstabPart::Area;

constexpr std::string_view null_expression = "NULL expression is not valid.";
constexpr std::string_view value_placeholder = "@col";
constexpr std::string_view placeholder_column = "#1  "; // as long as "@col", so positions in errors hold
constexpr std::string_view new_title = "Title";

enum Control { id_help = 110, id_first = 111, id_second = 112 };
constexpr int list_lines = 6;

constexpr int color_count = 24;
// With 24 colours the background items run from 3121 to 3144 and the text items from 3151 to 3174.
// The border item 3120 sits just below the first range, so new items must keep clear of both.
constexpr int cmd_background_first = 3121, cmd_text_first = 3151, cmd_format = 3099;
// Each pair is a menu command and the border code stored for it. The commands do not follow the
// order of the codes, so a code cannot be computed from its command.
constexpr std::pair<int, std::int32_t> border_codes[] = {
    {3108, 0}, {3111, 1}, {3110, 2}, {3120, 3}, {3109, 4}, {3247, 5}, {3246, 6}};
constexpr std::pair<int, std::int32_t> crosstab_borders[] = {
    {dav_cmd_crosstab_no_border, 0}, {dav_cmd_crosstab_box, 2}, {dav_cmd_crosstab_resize, 3}};

bool blank(std::string_view text)
{
    // Only spaces count: an empty text is blank, a lone tab is not.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool numeric(int type)
{
    return type == 2 || type == 10;
}

// The crosstab column that a part's column takes, made when it is not there yet.
DavCrosstabColumn& entry_of(DavCrosstabPart& crosstab, int column)
{
    // Asking for column 3 of a crosstab without entries makes four, 0 to 3; a negative column
    // gives entry 0. Growing may move the entries, so a pointer from find_entry or an earlier
    // reference must not be used after this call.
    const auto needed = static_cast<std::size_t>(std::max(column, 0)) + 1;
    if (crosstab.entries.size() < needed)
        crosstab.entries.resize(needed);
    return crosstab.entries[needed - 1];
}

// The reading counterpart of entry_of: it gives null for a negative column or one that has no
// entry yet, and never adds entries.
const DavCrosstabColumn* find_entry(const DavCrosstabPart& crosstab, int column)
{
    return column >= 0 && static_cast<std::size_t>(column) < crosstab.entries.size()
        ? &crosstab.entries[static_cast<std::size_t>(column)]
        : nullptr;
}

// The attributes that a part's look goes to: a heading's, a column's cells' (summaries take their look), or the
// crosstab's own.
DavAttributeList& look_of(DavCrosstabPart& crosstab, GfdCrosstabPart part)
{
    // Without a column, or on the title, the part means the whole crosstab. Otherwise the list
    // returned lives inside an entry that may have just been added, and callers change it in
    // place, so it has to stay a reference.
    if (part.column < 0 || part.area == Area::none || part.area == Area::title)
        return crosstab.attributes;
    DavCrosstabColumn& entry = entry_of(crosstab, part.column);
    return part.area == Area::header ? entry.header : entry.cell;
}

// The result type of the part's expression: 0 when empty, -1 when it does not verify.
int expression_type(const DavTableDesc& table, std::string_view expression)
{
    if (blank(expression))
        return 0;
    const DavCheckedExpression checked = dav_verify_expression(table, expression, DavExpressionKind::compute);
    return checked.ok ? checked.result_type : -1;
}

// A summary or heading as the engine takes it, with "@col" for the value column when `replace` is set.
bool verify_part_text(HWND owner, std::string_view caption, std::string text, int type, bool replace)
{
    if (blank(text)) {
        MessageBox(owner, null_expression, caption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Only this function's copy is rewritten; the dialogs keep what was typed, "@col" included.
    // For example "sum(@col for all)" is checked as "sum(#1   for all)", where #1 is the single
    // column added below.
    if (replace)
        text = replace_all(text, value_placeholder, placeholder_column);
    else
        type = 0;
    GfExprSymbols symbols;
    // A type of -1, from a value expression that does not verify, is passed as 0 because the
    // engine's type has no use for the failure mark. The length is 10 for numeric types and 20 for
    // the others.
    symbols.add_column("col", static_cast<GfType>(std::max(type, 0)), numeric(type) ? 10 : 20);
    std::string error;
    if (GFINFOVERIFYSTMT(symbols, text, error))
        return true;
    // The engine's message is shown when it gave one; the fixed sentence keeps the box from coming
    // up empty.
    MessageBox(owner, error.empty() ? std::string("Expression is not valid.") : error, caption, MB_OK | MB_ICONHAND);
    return false;
}

void add_choice(HWND owner, int id, std::string_view text)
{
    // The message needs a zero-terminated text, which a view does not promise. The copy lives
    // until the call returns, and the send is synchronous.
    const std::string copy(text);
    SendDlgItemMessage(owner, id, CB_ADDSTRING, 0, to_lparam(copy.c_str()));
}

// The public text goes in as the current summary and comes out as the accepted one. It changes
// only when on_ok succeeds, so after a cancel it still holds what was passed in.
class SummaryDialog final : public PainterDialog {
public:
    SummaryDialog(int type, std::string current, std::string_view caption)
        : text(std::move(current))
        , type_(type)
        , caption_(caption)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Summary Definition for Crosstab",
            with_buttons(grid({{label("&Enter Summaries:"), combo(id_first).width(40).lines(list_lines).grow()}}),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

    std::string text;

private:
    void on_init() override
    {
        constexpr std::string_view numbers[] = {
            "sum(@col for all)", "max(@col for all)", "min(@col for all)", "count(@col for all)", "avg(@col for all)"};
        constexpr std::string_view others[] = {"count(@col for all)", "max(@col for all)", "min(@col for all)"};
        // Sums and averages are offered for numeric values only. The list is merely a help: other
        // text can be typed and is judged by verify_part_text.
        if (numeric(type_))
            for (const std::string_view choice : numbers)
                add_choice(window(), id_first, choice);
        else
            for (const std::string_view choice : others)
                add_choice(window(), id_first, choice);
        set_text(id_first, text);
    }

    bool on_ok() override
    {
        const std::string typed = text_of(id_first);
        // Empty text is refused with a beep alone, while text of spaces reaches verify_part_text
        // and gets its message box before the beep.
        if (typed.empty() || !verify_part_text(window(), caption_, typed, type_, true)) {
            MessageBeep();
            return false;
        }
        text = typed;
        return true;
    }

    int type_;
    std::string caption_;
};

// Edits the two heading lines of one column. Unlike a summary, either line may be left empty, and
// an empty line is not verified.
class HeaderDialog final : public PainterDialog {
public:
    HeaderDialog(const DavCrosstabInfo& info, int type, std::string first, std::string second, std::string_view caption)
        : first(std::move(first))
        , second(std::move(second))
        , info_(info)
        , type_(type)
        , caption_(caption)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const auto box = [](int id) { return combo(id).width(40).lines(list_lines).grow(); };
        return {"Label Definition for Crosstab",
            with_buttons(grid({{label("&Enter Header:"), box(id_first)}, {label("&Second Line:"), box(id_second)}}),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

    std::string first, second;

private:
    void on_init() override
    {
        // The rows' column has no single value behind it, so "@col" is neither offered here nor
        // replaced in on_ok; a quoted space is offered instead.
        if (info_.rows_column) {
            add_choice(window(), id_first, "\" \"");
        } else {
            add_choice(window(), id_first, value_placeholder);
            const std::string name = info_.name.substr(0, 240);
            // The suggestion is the value's text up to its first parenthesis, quoted so that it
            // reads as a string: sum(qty) gives "sum". Without a parenthesis find returns npos and
            // the whole name, at most 240 characters, is kept.
            add_choice(window(), id_second, "\"" + name.substr(0, name.find('(')) + "\"");
        }
        set_text(id_first, first);
        set_text(id_second, second);
    }

    bool on_ok() override
    {
        const std::string one = text_of(id_first), two = text_of(id_second);
        // Both lines are checked before either member is assigned, so a second line that fails
        // does not leave the first one half accepted.
        for (const std::string* typed : {&one, &two})
            if (!typed->empty() && !verify_part_text(window(), caption_, *typed, type_, !info_.rows_column)) {
                MessageBeep();
                return false;
            }
        first = one;
        second = two;
        return true;
    }

    DavCrosstabInfo info_;
    int type_;
    std::string caption_;
};

// Looks the crosstab up by id and gives null when it is gone, is another kind of object, or is
// marked crosstab_only. Code that opens a dialog calls this again afterwards instead of trusting
// the pointer it had before.
DavDesignObject* placed_crosstab(DavGridformModel& model, int id)
{
    DavDesignObject* object = model.find(id);
    return object && object->kind == DavObjectKind::Crosstab && !object->crosstab.crosstab_only ? object : nullptr;
}

void changed(DavGridformModel& model, DavDesignObject& object)
{
    object.modified = true;
    model.modified = true;
}

// The look that the popup's colour, border, font and pointer items change on the selected crosstab.
bool set_look(DavSheet& sheet, DavDesignObject& object, const std::function<void(DavAttributeList&)>& change)
{
    // The change must come before the refreshes, which are there to show its result. The target
    // follows sheet.crosstab_part, so the same menu item styles a heading, a column's cells or the
    // whole crosstab.
    change(look_of(object.crosstab, sheet.crosstab_part));
    changed(sheet.painter.model, object);
    dav_refresh_view(sheet.view);
    dav_refresh_status(sheet);
    return true;
}

bool set_color(DavSheet& sheet, DavDesignObject& object, int command, bool background)
{
    const int first = background ? cmd_background_first : cmd_text_first;
    const auto color = static_cast<std::int32_t>(KVC_GETCOLORMENUITEM(sheet.environment, first, command));
    // Text has no transparent colour: that choice is taken as handled, and neither the bar nor the
    // model changes.
    if (!background && (color & dav_transparent_bit))
        return true;
    dav_show_bar_color(sheet, color, background);
    return set_look(sheet, object, [&](DavAttributeList& look) {
        if (!background) {
            dav_set_attribute(look, "color", std::to_string(color));
            return;
        }
        // Transparency is kept in the mode, "1" for transparent and "2" otherwise. The colour is
        // written in both cases, so no older background colour stays behind.
        dav_set_attribute(look, "background.mode", (color & dav_transparent_bit) ? "1" : "2");
        dav_set_attribute(look, "background.color", std::to_string(color));
    });
}

bool set_font(DavSheet& sheet, int id)
{
    const std::optional<DavChosenFont> chosen = dav_choose_font(sheet);
    // Looked up only after the font dialog has closed, so no object pointer is held while it is
    // open.
    DavDesignObject* object = placed_crosstab(sheet.painter.model, id);
    if (!chosen || !object)
        return true;
    return set_look(sheet, *object, [&](DavAttributeList& look) {
        dav_set_attribute_font(look, chosen->font);
        dav_set_attribute(look, "color", std::to_string(chosen->color));
    });
}

bool set_pointer(DavSheet& sheet, int id)
{
    DavDesignObject* object = placed_crosstab(sheet.painter.model, id);
    if (!object)
        return true;
    // The whole crosstab keeps its pointer in the object's own field, a column part in the
    // "cursor" attribute of its look. Both the reading before the dialog and the writing after it
    // must follow this split.
    const bool whole = sheet.crosstab_part.column < 0;
    const std::string current =
        whole ? object->pointer : dav_attribute(look_of(object->crosstab, sheet.crosstab_part), "cursor").value_or("");
    const std::optional<std::string> chosen = PA_ICONCURSORDLG(*sheet.environment, sheet.sheet, PaPictureMode::pointer,
        current.empty() ? std::nullopt : std::optional<std::string_view>(current), true);
    object = placed_crosstab(sheet.painter.model, id);
    if (!chosen || !object)
        return true;
    if (whole) {
        object->pointer = *chosen;
        changed(sheet.painter.model, *object);
        dav_refresh_view(sheet.view);
        return true;
    }
    return set_look(sheet, *object, [&](DavAttributeList& look) {
        // Choosing no pointer removes the attribute rather than storing an empty text, so the part
        // goes back to writing nothing for it.
        chosen->empty() ? dav_erase_attribute(look, "cursor") : dav_set_attribute(look, "cursor", *chosen);
    });
}

bool toggle_title(DavSheet& sheet, DavDesignObject& object)
{
    DavAttributeList& attributes = object.crosstab.attributes;
    // A missing title and an empty one both count as not shown, the same test that
    // dav_crosstab_info uses for title_shown. Turning the title off discards its text; turning it
    // on again starts from the default.
    if (dav_attribute(attributes, "title").value_or("").empty())
        dav_set_attribute(attributes, "title", std::string(new_title));
    else
        dav_erase_attribute(attributes, "title");
    changed(sheet.painter.model, object);
    dav_refresh_view(sheet.view);
    sheet.bars.followed.clear();
    dav_follow_selection(sheet);
    return true;
}

// The connection and context are plain pointers borrowed from the sheet's environment, so the
// result is built for each dialog and not kept. The connection pointer is null when there is no
// connection.
DavDialogEnvironment dialog_environment(const DavSheet& sheet)
{
    SysPainterContext* environment = sheet.environment;
    return {sheet.sheet, environment, environment->connection.get(), environment->ob_context.get(),
        sheet.painter.caption()};
}

} // namespace

DavFont dav_attribute_font(const DavAttributeList& list)
{
    const auto number = [&](std::string_view name, std::int32_t fallback) {
        const std::string text = dav_attribute(list, name).value_or("");
        std::int32_t value = fallback;
        // On failure from_chars leaves value alone, so a missing attribute, "abc" or a number too
        // large for 32 bits gives the fallback. Trailing text is ignored: "12x" reads as 12.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    DavFont font;
    font.face = dav_attribute(list, "font.face").value_or("");
    font.height = number("font.height", 0);
    font.weight = number("font.weight", 400);
    font.italic = number("font.italic", 0) != 0;
    font.underline = number("font.underline", 0) != 0;
    font.strikethrough = number("font.strikethrough", 0) != 0;
    return font;
}

void dav_set_attribute_font(DavAttributeList& list, const DavFont& font)
{
    dav_set_attribute(list, "font.face", font.face);
    dav_set_attribute(list, "font.height", std::to_string(font.height));
    dav_set_attribute(list, "font.weight", std::to_string(font.weight));
    // A style that is off is erased, not written as "0". dav_attribute_font falls back to 0 for a
    // missing flag, so the font still reads back the same.
    for (const auto& [name, on] : {std::pair{"font.italic", font.italic}, std::pair{"font.underline", font.underline},
             std::pair{"font.strikethrough", font.strikethrough}})
        on ? dav_set_attribute(list, name, "1") : dav_erase_attribute(list, name);
}

std::vector<std::string> dav_crosstab_expressions(const DavTableDesc& table, std::string_view list)
{
    if (blank(list))
        return {};
    GfExprSymbols symbols;
    for (const DavTableColumn& column : table.columns) {
        // Stops at the first computed column, so that column and whatever follows it are unknown
        // to the rows and values expressions.
        if (!column.compute.empty())
            break;
        // A column whose name does not begin with an ASCII letter is still added, with an empty
        // name. Skipping it would shift the numbers of the columns after it.
        symbols.add_column(is_ascii_letter(column.name.empty() ? '\0' : column.name[0]) ? column.name : std::string(),
            static_cast<GfType>(column.type), column.length);
    }
    std::string error;
    // A list that does not verify gives an empty vector, just like a blank one, and the error text
    // is dropped. Callers that count or index the result have to allow for zero expressions.
    return GFINFOVERIFYSTMT(symbols, list, error).value_or(std::vector<std::string>{});
}

bool dav_crosstab_has_summaries(const DavCrosstabPart& crosstab)
{
    return std::ranges::any_of(crosstab.entries,
        [](const DavCrosstabColumn& entry) { return !dav_attribute(entry.cell, "summaries").value_or("").empty(); });
}

// Describes what a clicked part is, and the dialogs decide from it whether they apply. For the
// whole crosstab just the title and the number of row expressions are filled in.
DavCrosstabInfo dav_crosstab_info(const DavDesignObject& object, const DavTableDesc& table, GfdCrosstabPart part)
{
    const DavCrosstabPart& crosstab = object.crosstab;
    DavCrosstabInfo info;
    info.title_shown = !dav_attribute(crosstab.attributes, "title").value_or("").empty();
    info.row_expressions = static_cast<int>(dav_crosstab_expressions(table, crosstab.rows).size());
    if (part.column < 0 || part.area == Area::none || part.area == Area::title)
        return info;
    // Column 0 holds the rows and takes their full expression list as its name; the value columns
    // start at 1.
    if (part.column == 0) {
        info.rows_column = true;
        info.name = crosstab.rows;
        return info;
    }
    info.value_column = true;
    const std::vector<std::string> values = dav_crosstab_expressions(table, crosstab.values);
    // Values repeat across the columns: with two values, columns 1 and 2 take the first and
    // second, and column 3 the first again. The emptiness test also guards the remainder against a
    // division by zero.
    if (!values.empty())
        info.name = values[static_cast<std::size_t>(part.column - 1) % values.size()];
    if (const DavCrosstabColumn* entry = find_entry(crosstab, part.column))
        info.has_summaries = !dav_attribute(entry->cell, "summaries").value_or("").empty();
    return info;
}

// Gives 1 when the model was changed and 0 when the part is not a value column, the dialog was
// cancelled or the crosstab is gone. The other dialog functions below answer the same way, and
// dav_crosstab_command refreshes on that answer.
int dav_crosstab_summary(DavGridformModel& model, int id, GfdCrosstabPart part, const DavDialogEnvironment& where)
{
    DavDesignObject* object = placed_crosstab(model, id);
    if (!object)
        return 0;
    const DavCrosstabInfo info = dav_crosstab_info(*object, model.table, part);
    if (!info.value_column)
        return 0;
    const DavCrosstabColumn* entry = find_entry(object->crosstab, part.column);
    SummaryDialog dialog(expression_type(model.table, info.name),
        entry ? dav_attribute(entry->cell, "summaries").value_or("") : std::string(), where.caption);
    // Object is replaced by a fresh lookup before anything is written. The entry pointer served
    // only to fill the dialog and is not used past this point.
    if (dialog.run(SummaryDialog::layout(), where.owner) != 1 || !(object = placed_crosstab(model, id)))
        return 0;
    dav_set_attribute(entry_of(object->crosstab, part.column).cell, "summaries", dialog.text);
    changed(model, *object);
    return 1;
}

int dav_crosstab_header(DavGridformModel& model, int id, GfdCrosstabPart part, const DavDialogEnvironment& where)
{
    DavDesignObject* object = placed_crosstab(model, id);
    if (!object)
        return 0;
    const DavCrosstabInfo info = dav_crosstab_info(*object, model.table, part);
    // The rows' column is accepted here too, since it has a heading although it has no summary or
    // format.
    if (!info.value_column && !info.rows_column)
        return 0;
    const DavCrosstabColumn* entry = find_entry(object->crosstab, part.column);
    const auto current = [&](std::string_view name) {
        return entry ? dav_attribute(entry->header, name).value_or("") : std::string();
    };
    HeaderDialog dialog(
        info, expression_type(model.table, info.name), current("header1"), current("header2"), where.caption);
    if (dialog.run(HeaderDialog::layout(), where.owner) != 1 || !(object = placed_crosstab(model, id)))
        return 0;
    DavCrosstabColumn& target = entry_of(object->crosstab, part.column);
    // Both lines are written on every OK, so clearing a line in the dialog replaces the old
    // heading text.
    dav_set_attribute(target.header, "header1", dialog.first);
    dav_set_attribute(target.header, "header2", dialog.second);
    changed(model, *object);
    return 1;
}

int dav_crosstab_format(DavGridformModel& model, int id, GfdCrosstabPart part, const DavDialogEnvironment& where)
{
    DavDesignObject* object = placed_crosstab(model, id);
    if (!object)
        return 0;
    const DavCrosstabInfo info = dav_crosstab_info(*object, model.table, part);
    // The format dialog needs the kind of value, which comes from verifying the column's
    // expression. When no format type results, the function ends before any dialog is shown.
    const std::optional<DavFormatType> type =
        info.value_column ? dav_format_type_of(expression_type(model.table, info.name)) : std::nullopt;
    if (!type)
        return 0;
    const DavCrosstabColumn* entry = find_entry(object->crosstab, part.column);
    const std::string current = entry ? dav_attribute(entry->cell, "format").value_or("") : std::string();
    const std::optional<std::string> chosen = dav_choose_format(where, current, *type);
    if (!chosen || !(object = placed_crosstab(model, id)))
        return 0;
    dav_set_attribute(entry_of(object->crosstab, part.column).cell, "format", *chosen);
    changed(model, *object);
    return 1;
}

int dav_define_placed_crosstab(DavGridformModel& model, int id, const DavDialogEnvironment& where)
{
    DavDesignObject* object = placed_crosstab(model, id);
    if (!object)
        return 0;
    // The dialog edits a copy, so cancelling leaves the placed crosstab as it was. The copy is
    // moved in only after the object has been found again.
    DavCrosstabPart working = object->crosstab;
    if (dav_crosstab_define(
            where.owner, where.environment, model.table, working, false, dav_crosstab_has_summaries(working))
        == DavCrosstabAnswer::cancelled)
        return 0;
    if (!(object = placed_crosstab(model, id)))
        return 0;
    // The rows' column and one for each value; what styled a value that is gone goes with it.
    const std::size_t values = std::max<std::size_t>(dav_crosstab_expressions(model.table, working.values).size(), 1);
    // Three values give four entries. Going down to one value drops entries 2 and 3 but keeps the
    // rows' entry and the first value's; a list without valid expressions still leaves two
    // entries.
    working.entries.resize(1 + values);
    object->crosstab = std::move(working);
    changed(model, *object);
    return 1;
}

// Handles the popup's commands for exactly one selected, placed crosstab on a loaded sheet. False
// hands the command back to the caller; true means it was taken, even if a dialog was cancelled.
bool dav_crosstab_command(DavSheet& sheet, int command)
{
    const std::vector<int> selection = gfd_selection(sheet.surface);
    DavGridformModel& model = sheet.painter.model;
    DavDesignObject* object =
        selection.size() == 1 ? placed_crosstab(model, dav_model_object(sheet.view, selection.front())) : nullptr;
    if (!sheet.loaded || !object)
        return false;
    // The id and the part are copied before a dialog opens, so the dialog functions find the
    // object anew and work on the part that was clicked, whatever changes meanwhile.
    const int id = object->id;
    const GfdCrosstabPart part = sheet.crosstab_part;
    // Focus returns to the surface whether or not anything changed; the view and status are
    // refreshed only after a change.
    const auto after_dialog = [&](int result) {
        if (result) {
            dav_refresh_view(sheet.view);
            dav_refresh_status(sheet);
        }
        SetFocus(sheet.surface);
        return true;
    };
    // These items set the crosstab's own border whichever part was clicked, unlike the border
    // items in the next loop.
    for (const auto& [item, code] : crosstab_borders)
        if (command == item) {
            object->border = code;
            changed(model, *object);
            dav_refresh_view(sheet.view);
            return true;
        }
    for (const auto& [item, code] : border_codes)
        if (command == item)
            return set_look(sheet, *object, [&](DavAttributeList& look) {
                // Comparing addresses tells whether look_of chose the crosstab's own list. Then
                // the border belongs in the object's field; for a heading or cells it becomes an
                // attribute text.
                if (&look == &object->crosstab.attributes)
                    object->border = code;
                else
                    dav_set_attribute(look, "border", std::to_string(code));
            });
    if (command >= cmd_background_first && command < cmd_background_first + color_count)
        return set_color(sheet, *object, command, true);
    if (command >= cmd_text_first && command < cmd_text_first + color_count)
        return set_color(sheet, *object, command, false);
    switch (command) {
    case dav_cmd_crosstab_define:
        return after_dialog(dav_define_placed_crosstab(model, id, dialog_environment(sheet)));
    case dav_cmd_crosstab_summaries:
        return after_dialog(dav_crosstab_summary(model, id, part, dialog_environment(sheet)));
    case dav_cmd_crosstab_header:
        return after_dialog(dav_crosstab_header(model, id, part, dialog_environment(sheet)));
    case dav_cmd_crosstab_delete_summaries:
        // Column 0 has no summaries, and the lookup keeps entry_of from adding entries for a
        // column that never had any.
        if (part.column > 0 && find_entry(object->crosstab, part.column)) {
            dav_erase_attribute(entry_of(object->crosstab, part.column).cell, "summaries");
            changed(model, *object);
            dav_refresh_view(sheet.view);
        }
        return true;
    case dav_cmd_crosstab_title:
        return toggle_title(sheet, *object);
    case dav_cmd_font:
        return set_font(sheet, id);
    case dav_cmd_pointer:
        return set_pointer(sheet, id);
    case cmd_format:
        return after_dialog(dav_crosstab_format(model, id, part, dialog_environment(sheet)));
    default:
        return false;
    }
}

} // namespace kv
