// Describe of objects and columns.
#include "gf/definition/attribute_path.h"
#include "gf/definition/syntax.h"
#include "gf/window/describe_answers.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {

namespace {

// Answers the items that address one object or one table column. gf_describe_object serves objects
// other than columns, and gf_describe_column serves columns, with or without an object to show
// them. Both try the computed answers before the attribute records, and both fail the item when no
// record matches. For a column the order is the table of answers, the column's own attributes and
// then those of its object.
const std::string unset(gf_unset_answer);

std::string or_unset(std::string text)
{
    return text.empty() ? unset : text;
}

std::string_view edit_style_name(GfEditKind kind)
{
    // A kind without a case of its own is answered as "edit".
    switch (kind) {
    case GfEditKind::DropDownList:
        return "ddlb";
    case GfEditKind::CheckBox:
        return "checkbox";
    case GfEditKind::RadioButtons:
        return "radiobuttons";
    case GfEditKind::DropDownGridform:
        return "ddgf";
    case GfEditKind::EditMask:
        return "editmask";
    default:
        return "edit";
    }
}

struct ColumnItem {
    GfInstance& instance;
    int number;
    GfColumn& column;
    // Null for a column that no object shows.
    GfObject* object;
};

struct ColumnAnswer {
    std::string_view keyword;
    // Must be true for an entry that reads item.object. Without an object such an entry is not
    // called, and the answer is the unset mark.
    bool needs_object;
    std::string (*answer)(const ColumnItem&);
};

constexpr ColumnAnswer column_answers[] = {
    {"band", true, [](const ColumnItem& item) { return gf_band_name(item.instance, item.object->band); }},
    {"coltype", false, [](const ColumnItem& item) { return or_unset(gf_column_type_text(item.column)); }},
    {"edit.style", true,
        [](const ColumnItem& item) { return std::string(edit_style_name(item.object->edit_style.kind)); }},
    {"id", false, [](const ColumnItem& item) { return std::to_string(item.number); }},
    {"name", false, [](const ColumnItem& item) { return or_unset(item.column.name); }},
    {"tabsequence", true,
        [](const ColumnItem& item) {
            // The value for no tab stop is internal and is shown as 0.
            return std::to_string(item.object->tab_sequence == gf_no_tab_stop ? 0 : item.object->tab_sequence);
        }},
    {"type", false, [](const ColumnItem&) { return std::string("column"); }},
    {"values", false,
        [](const ColumnItem& item) { return item.column.code_hash ? or_unset(item.column.code_hash->text()) : unset; }},
};

std::string column_keyword_list(const GfAttributes& attributes)
{
    // "attributes" is handled apart in gf_describe_column and has no entry in the table, so it is
    // added here.
    std::vector<std::string> keywords{"attributes"};
    for (const ColumnAnswer& entry : column_answers)
        keywords.emplace_back(entry.keyword);
    return gf_keyword_list(attributes, std::move(keywords));
}

// A summary is kept with "#1  " for its column, which the painter calls "@col".
std::string cell_answer(const GfAttribute& attribute)
{
    const std::string answer = gf_attribute_answer(attribute);
    // A stored "max(#1  )" is answered as "max(@col)". Both marks are four characters long, spaces
    // included; other attributes pass through unchanged.
    return attribute.keyword == "summary" ? replace_all(answer, "#1  ", "@col") : answer;
}

} // namespace

std::string gf_describe_object(GfInstance& instance, GfObject& object, std::string_view path)
{
    if (path == "band")
        return gf_band_name(instance, object.band);
    // A crosstab object tries its cell attributes first and, if none matches, goes on to the
    // object look-up below. The type and attributes answers that follow are for objects without a
    // crosstab.
    if (object.crosstab) {
        if (const auto attribute = gf_crosstab_cell_attribute(*object.crosstab, path, gf_in_describe))
            return cell_answer(*attribute);
    } else if (path == "type") {
        return std::string(gf_object_kind_name(object.kind));
    } else if (path == "attributes") {
        return gf_keyword_list(gf_object_attributes(object), {"attributes", "band", "type"});
    }
    const std::optional<GfAttribute> attribute = gf_find_object_attribute(object, path, gf_in_describe);
    gf_require(attribute.has_value());
    return gf_attribute_answer(*attribute);
}

std::string gf_describe_column(GfInstance& instance, GfObject* object, std::string_view path, int number)
{
    GfColumn& column = instance.table.column(number);
    const ColumnAnswer* entry = std::ranges::find(column_answers, path, &ColumnAnswer::keyword);
    if (entry != std::end(column_answers))
        return object || !entry->needs_object ? entry->answer({instance, number, column, object}) : unset;

    // Searched before the object's attributes, so the column's own wins where both have the
    // keyword.
    GfAttributes attributes = gf_column_attributes(column);
    if (const GfAttribute* attribute = gf_find_attribute(attributes, path, gf_in_describe))
        return gf_attribute_answer(*attribute);

    // Stands in for a missing object, so that its attributes can still be listed and a keyword
    // still be checked.
    GfObject blank{GfObjectKind::Column};
    if (path == "attributes") {
        std::ranges::copy(gf_object_attributes(object ? *object : blank), std::back_inserter(attributes));
        return column_keyword_list(attributes);
    }
    const std::optional<GfAttribute> attribute =
        gf_find_object_attribute(object ? *object : blank, path, gf_in_describe);
    gf_require(attribute.has_value());
    if (!object) {
        // Without an object, background and font attributes fail the item. Of the rest, visible is
        // answered with 0, because nothing is shown, and the others are unset.
        gf_require(!path.starts_with("background.") && !path.starts_with("font."));
        return path == "visible" ? "0" : unset;
    }
    // An attribute of an edit style that the object does not use is unset: one for check boxes
    // gives ? on a drop-down list. The exception is the attribute stored in edit_limit, which is
    // answered whatever the style.
    const bool of_another_style = attribute->edit_kind && attribute->edit_kind != object->edit_style.kind;
    return of_another_style && !attribute->holds(&object->edit_limit) ? unset : gf_attribute_answer(*attribute);
}

} // namespace kv
