// Attribute paths that lead into a group or a crosstab.
#include "gf/definition/attribute_path.h"

#include "gf/definition/syntax.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace {

// Takes what comes before the first period off the path.
std::string_view take_step(std::string_view& path)
{
    const size_t period = path.find('.');
    gf_require(period != std::string_view::npos);
    const std::string_view step = path.substr(0, period);
    path.remove_prefix(period + 1);
    return step;
}

GfAttribute named(const GfAttributes& attributes, std::string_view name, GfUse language)
{
    const GfAttribute* attribute = gf_find_attribute(attributes, name, language);
    gf_require(attribute);
    return *attribute;
}

} // namespace

GfGridformPath::GfGridformPath(std::string_view path)
    : keyword(path)
{
    const size_t period = path.find('.');
    if (period == std::string_view::npos || period + 1 == path.size() || !is_digit(path[period + 1]))
        return;
    keyword = path.substr(0, period);
    suffix = path.substr(period + 1);
}

GfAttribute gf_group_band_attribute(GfDefinition& definition, const GfGridformPath& path)
{
    std::string_view rest = path.suffix;
    const int64_t number = std::max<int64_t>(leading_integer(take_step(rest)), 1);
    gf_require(number <= definition.group_count());
    GfGroup& group = *definition.groups[number - 1];
    return named(
        gf_band_attributes(path.keyword == "header" ? group.header_band : group.trailer_band), rest, gf_in_modify);
}

std::optional<GfAttribute> gf_crosstab_cell_attribute(GfCrosstab& crosstab, std::string_view path, GfUse language)
{
    if (leading_integer(path) == 0)
        return std::nullopt;
    const int64_t number = leading_integer(take_step(path));
    gf_require(number >= 1 && number <= std::ssize(crosstab.entries));
    GfCrossColumn& entry = crosstab.entries[number - 1];
    const std::string_view part = take_step(path);
    gf_require(part == "column" || part == "header");
    return named(
        part == "column" ? gf_cross_column_attributes(entry) : gf_cross_header_attributes(entry), path, language);
}

std::optional<GfAttribute> gf_style_crosstab_attribute(GfDefinition& definition, std::string_view keyword)
{
    if (keyword != "crosstab.columns" && keyword != "crosstab.rows" && keyword != "crosstab.values")
        return std::nullopt;
    GfObject* crosstab = gf_style_crosstab(definition);
    gf_require(crosstab);
    take_step(keyword);
    return named(gf_object_attributes(*crosstab), keyword, gf_in_modify).then(GfEffect::RelayoutNow);
}

} // namespace kv
