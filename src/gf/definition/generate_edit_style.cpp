// The named edit styles of the catalog as attributes of generated source.
//
// A query Gridform takes criteria, not values, so there every list can be typed into and nothing is limited,
// hidden or required.
#include "dbi/edit_style.h"
#include "gf/definition/attribute_tables.h"
#include "gf/definition/generator.h"
#include "platform/kernel/text.h"

#include <fmt/core.h>

namespace kv {

namespace {

using enum GfEditKind;

// Keywords in the order written. A flag is written when it is on; with "!", also when off; with "-", only when off.
struct StyleKeywords {
    GfEditKind kind;
    std::string_view prefix;
    std::string_view keywords;
};

// Prefix and keyword together must be a name that gf_find_attribute knows in source form, because
// style_text dereferences the result without a test.
constexpr StyleKeywords style_keywords[] = {
    {Edit, "edit.",
        "limit case format -focusrectangle !autoselect password required nilisnull autohscroll autovscroll hscrollbar "
        "vscrollbar displayonly codetable validatecode"},
    {DropDownList, "ddlb.",
        "limit sorted !allowedit case required nilisnull autohscroll vscrollbar showlist useasborder"},
    {CheckBox, "checkbox.", "text on off other lefttext !scale !3d"},
    {DropDownGridform, "ddgf.",
        "name displaycolumn datacolumn percentwidth limit !allowedit case required nilisnull autohscroll hsplitscroll "
        "hscrollbar vscrollbar showlist !useasborder"},
    {RadioButtons, "radiobuttons.", "columns lefttext 3d !scale"},
    {EditMask, "editmask.", "mask -focusrectangle autoskip spin readonly codetable required spinrange spinincr"},
};

GfText unless_empty(const std::string& text)
{
    return text.empty() ? GfText() : text;
}

void take_texts(GfEditStyle& style, const DavEditStyleBlock& block)
{
    style.focus_rectangle = block.focus_rectangle;
    if (!block.format.empty())
        style.format = gf_default_attribute(block.format, GfForm::Format);
    style.mask = gf_default_attribute(block.format.empty() ? " " : block.format, GfForm::String);
    style.spin_range = unless_empty(block.spin_range);
    style.spin_increment = static_cast<int16_t>(block.limit);
    style.gridform_name = block.drop_down_name;
    style.display_column = block.display_column;
    style.data_column = block.data_column;
    style.percent_width = static_cast<int16_t>(block.drop_down_width);

    // The values are taken in the order on, off, other. A missing on or off value becomes a blank,
    // but a missing other value stays unset and its keyword is left out.
    const GfCheckBoxValues parts = gf_split_checkbox_values(block.values);
    style.text = parts.values.empty() ? " " : parts.text;
    style.on_value = parts.values.empty() ? " " : parts.values[0];
    style.off_value = parts.values.size() < 2 ? " " : parts.values[1];
    if (parts.values.size() > 2)
        style.other_value = parts.values[2];
}

// Must follow take_texts, since the replaced styles start again from defaults and drop the texts
// read there. Radio buttons become a drop-down list even without values, an edit field does so
// when it has some, and both keep their letter case. Masks and check boxes become a list or an
// edit field and keep nothing.
void adapt_to_query(GfObject& object, bool has_values)
{
    GfEditStyle& style = object.edit_style;
    if (style.kind == RadioButtons || (style.kind == Edit && has_values))
        style = {.kind = DropDownList, .letter_case = style.letter_case};
    else if (style.kind == EditMask || style.kind == CheckBox)
        style = {.kind = has_values ? DropDownList : Edit};

    style.allow_edit = true;
    style.password = style.required = style.display_only = style.code_table = style.validate_code = false;
    style.show_list = style.use_as_border = false;
    // A drop-down Gridform keeps the limit and the automatic scrolling that the catalog gives it.
    if (style.kind == DropDownGridform)
        return;
    style.auto_hscroll = true;
    object.edit_limit = 0;
}

// Nothing for an attribute that is not to be written.
GfText value_text(const GfAttribute& attribute, char mark)
{
    // An expression attached to the attribute takes precedence, and a null one means that there is
    // nothing to write.
    if (const GfAttrRef* value = attribute.value())
        return *value ? gf_generated_text((*value)->text) : GfText();
    if (const GfText* text = attribute.text()) {
        // A name goes without quotes when gf_make_identifier would leave it as it is: d_dept is
        // written bare, "My List" in quotes.
        const bool is_plain_name = attribute.form == GfForm::Name && *text && gf_make_identifier(**text) == *text;
        return !*text || is_plain_name ? *text : gf_generated_text(**text);
    }
    const bool is_optional = attribute.form == GfForm::Flag || attribute.keyword == "spinincr";
    // The comparison covers two marks at once: with "-" a flag that is on is skipped, and without
    // a mark one that is off. The spin increment follows the same rule, so an increment of 0 is
    // not written.
    if (is_optional && mark != '!' && (attribute.integer() != 0) == (mark == '-'))
        return std::nullopt;
    return gf_plain_attribute_text(attribute);
}

// The mark is cut from the name but passed on as the keyword's first character: "-focusrectangle"
// is looked up as "edit.focusrectangle" with the mark "-". A kind that has no entry in the table
// gives an empty text.
std::string style_text(GfObject& object)
{
    const GfAttributes attributes = gf_object_attributes(object);
    std::string text;
    for (const StyleKeywords& entry : style_keywords) {
        if (entry.kind != object.edit_style.kind)
            continue;
        for (std::string_view keyword : split(entry.keywords, ' ')) {
            const std::string name = std::string(entry.prefix).append(trim_left(keyword, "!-"));
            if (const GfText value = value_text(*gf_find_attribute(attributes, name, gf_in_source), keyword[0]))
                text += fmt::format("{}={} ", name, *value);
        }
    }
    return text;
}

} // namespace

// Nothing is returned for an empty name, which is not even looked up, for a style the catalog
// lacks, or for flags that cannot be applied. The flags set the kind first, then the texts are
// filled in, and the change for a query comes last because it depends on that kind.
GfText gf_edit_style_attributes(const DbiSession& session, std::string_view name, bool query)
{
    const std::optional<DavEditStyleBlock> block = name.empty() ? std::nullopt : DBI_EDITSTYLEINFO(session, name);
    GfObject object{GfObjectKind::Column};
    if (!block || !gf_set_edit_style_word(object.edit_style, block->flags))
        return std::nullopt;
    take_texts(object.edit_style, *block);
    object.edit_limit = static_cast<int16_t>(block->limit);
    if (query)
        adapt_to_query(object, !block->values.empty());

    std::string text = "edit.name=" + gf_generated_text(name) + " ";
    if (block->accelerator != 0 && block->accelerator != ' ')
        text += "accelerator=" + gf_generated_text({&block->accelerator, 1}) + " ";
    return text + style_text(object);
}

std::string gf_edit_style_values(const DbiSession& session, std::string_view name, bool query)
{
    const std::optional<DavEditStyleBlock> block = name.empty() ? std::nullopt : DBI_EDITSTYLEINFO(session, name);
    GfEditStyle style;
    if (!block || block->values.empty() || !gf_set_edit_style_word(style, block->flags))
        return {};
    // A check box has its values among its own attributes, so a list is written for it just in a
    // query, where adapt_to_query has made it a drop-down list.
    if (style.kind == DropDownGridform || (style.kind == CheckBox && !query))
        return {};

    std::string values = block->values;
    if (style.kind == CheckBox) {
        values.clear();
        // A slash ends each value, so a slash inside one is doubled: Y and N/A become "Y/N//A/".
        for (const std::string& value : gf_split_checkbox_values(block->values).values)
            values += replace_all(value, "/", "//") + "/";
    }
    return " values=" + gf_generated_text(values) + " ";
}

} // namespace kv
