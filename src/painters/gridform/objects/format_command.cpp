/*
 * Gives display formats to the selected columns and computed fields whose value has a fitting
 * type. dav_format_command takes the type and the present format from the first object that shows
 * a value, gets a choice through dav_choose_format, and passes it to dav_apply_format, which tests
 * each object for itself. dav_typed_format yields the same pair of type and format from a typed
 * text, without a dialog.
 */
#include "painters/gridform/objects/format_command.h"

#include "painters/gridform/expression_checks.h"
#include "shared/strings.h"

namespace kv {
namespace {

bool shows_value(const DavDesignObject& object)
{
    return object.kind == DavObjectKind::Column || object.kind == DavObjectKind::Compute;
}

} // namespace

std::optional<int> dav_shown_type(const DavGridformModel& model, const DavDesignObject& object)
{
    if (object.kind == DavObjectKind::Column) {
        const auto number = static_cast<std::size_t>(object.column.column_number);
        if (number < model.table.columns.size())
            return model.table.columns[number].type;
        return std::nullopt;
    }
    if (object.kind == DavObjectKind::Compute) {
        // A computed field's type comes from checking its expression anew on each call. An
        // expression that fails has no type, so the field gets no format.
        const DavCheckedExpression checked = dav_verify_expression(
            model.table, object.expression, DavExpressionKind::compute, static_cast<int>(model.table.groups.size()));
        if (checked.ok)
            return checked.result_type;
    }
    return std::nullopt;
}

int dav_apply_format(DavGridformModel& model, std::span<const int> selection, std::string_view format, int type)
{
    int applied = 0;
    for (const int id : selection) {
        DavDesignObject* object = model.find(id);
        if (!object || !shows_value(*object))
            continue;
        // A mismatch skips this object and not the rest, so a mixed selection is formatted in part
        // and still gives 1.
        const std::optional<int> shown = dav_shown_type(model, *object);
        if (!shown || !dav_format_types_match(type, *shown))
            continue;
        // Computed fields keep their format in the column part as well, so one assignment serves
        // both kinds.
        object->column.format = format;
        object->modified = true;
        applied = 1;
    }
    if (applied)
        model.modified = true;
    return applied;
}

std::optional<std::pair<int, std::string>> dav_typed_format(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0)
        return std::nullopt;
    // Gives '\0' from the comma on, so that letters of the format are not read as type letters:
    // "d,t" is a date, not a datetime.
    const auto letter = [&](std::size_t at) { return at < comma ? ascii_lower(text[at]) : '\0'; };
    int type = 0;
    // The "dt" test must come before the plain "d" test, which would take it as a date. Letters
    // after the deciding ones are ignored, and so is case: "Number,0" gives type 2.
    if (letter(0) == 't')
        type = 5;
    else if (letter(0) == 'd' && letter(1) == 't')
        type = 3;
    else if (letter(0) == 'd')
        type = 4;
    else if (letter(0) == 'n')
        type = 2;
    else if (letter(0) == 's')
        type = 1;
    else
        return std::nullopt;
    // Later commas belong to the format: "n,#,##0" gives 2 and "#,##0". With nothing after the
    // comma the format is empty.
    return std::pair{type, std::string(text.substr(comma + 1))};
}

std::optional<std::string> dav_choose_format(
    const DavDialogEnvironment& where, std::string_view current, DavFormatType type)
{
    if (where.session)
        return dav_format_dialog(where.owner, where.environment, *where.session, where.caption, current, type);
    return SHFORMATDLG(where.owner, const_cast<SysPainterContext*>(where.environment), where.caption, current, type);
}

int dav_format_command(DavGridformModel& model, std::span<const int> selection, const DavDialogEnvironment& where)
{
    for (std::size_t index = 0; index < selection.size(); ++index) {
        const DavDesignObject* object = model.find(selection[index]);
        if (!object || !shows_value(*object))
            continue;
        const std::optional<int> type = dav_shown_type(model, *object);
        // The first object that shows a value decides: when its type is unknown or has no format
        // type, the command ends and does not try the next object.
        const std::optional<DavFormatType> format_type = type ? dav_format_type_of(*type) : std::nullopt;
        if (!format_type)
            return 0;
        const std::optional<std::string> chosen = dav_choose_format(where, object->column.format, *format_type);
        if (!chosen)
            return 0;
        // The objects before this index show no value, so leaving them out loses nothing. The
        // column type goes along, not the dialog's format type, because dav_apply_format compares
        // column types.
        return dav_apply_format(model, selection.subspan(index), *chosen, *type);
    }
    return 0;
}

} // namespace kv
