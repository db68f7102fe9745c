// What the painters ask about expressions: the functions there are, whether a text is valid, and what the
// expressions and objects of a stored Gridform refer to.
#include "gf/definition/info.h"
#include "gf/definition/language.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"

namespace kv {
namespace {

// Answers the painters' questions about expressions. The checks parse a text against the caller's
// symbols and pass the result through root_or_error, which makes a missing root the one sign of
// failure and fills in the message. GFINFOFUNCTIONS fills a list box from a fixed table of
// templates. GFINFORESOURCENAMES needs no symbols: it loads a stored Gridform, walks its objects
// and expressions, and gathers the names they use.
constexpr std::string_view not_valid = "Expression is not valid.";
constexpr std::string_view not_boolean = "Expression does not evaluate to true/false.";
constexpr std::string_view has_aggregate = "Expression cannot contain an aggregate function.";

// "%s" stands for the scope.
constexpr std::string_view function_templates[] = {"abs( x )", "asc( s )", "avg( #x for %s )", "bitmap ( s )",
    "ceiling( x )", "char( x )", "cos( x )", "count( #x for %s )", "crosstabavg( 1 )", "crosstabcount( 1 )",
    "crosstabmax( 1 )", "crosstabmin( 1 )", "crosstabsum( 1 )", "cumulativePercent( #x for %s )",
    "cumulativeSum( #x for %s )", "date( s )", "datetime( s )", "day( d )", "dayname( d )", "daynumber( d )",
    "daysafter( d, d )", "describe( s )", "exp( x )", "fact( x )", "fill( s, x )", "first( #x for %s )", "getrow()",
    "gettext()", "hour( t )", "if( b, t, f )", "int( x )", "integer( s )", "isDate( s )", "isNull( x )",
    "isNumber( s )", "isSelected()", "isTime( s )", "last( #x for %s )", "left( s, n )", "leftTrim( s )", "len( s )",
    "log( x )", "logten( x )", "long( s )", "lookupdisplay( #x )", "lower( s )", "match( s, s )", "max( #x for %s )",
    "mid( s, start, len )", "min( #x for %s )", "minute( t )", "mod( x, y )", "month( d )", "now()", "number( s )",
    "page()", "pageCount()", "percent( #x for %s)", "pi( x )", "pos( s, s )", "profileint( s, s, s, x)",
    "profilestring( s, s, s, s)", "rand( x )", "real( s )", "relativedate( d, x )", "relativetime( t, x )",
    "replace( s, x, y, s )", "right( s, n )", "rightTrim( s )", "round( x, x )", "rowcount()", "second( t )",
    "secondsafter( t, t )", "sign( x )", "sin( x )", "space( x )", "sqrt( x )", "stdev( #x for %s )",
    "stdevp( #x for %s )", "string( x, s )", "sum( #x for %s )", "tan( x )", "time( s )", "today()", "trim( s )",
    "truncate( x, y )", "upper( s )", "var( #x for %s )", "varp( #x for %s )", "wordcap( s )", "year( d )"};

// Success depends on the root alone. The caller's error is written only on failure, so after a
// success it still holds whatever it held before. A parser that gives no message of its own is
// covered by the general one.
GfAttrRef root_or_error(GfParsedExpr parsed, std::string& error)
{
    if (!parsed.root)
        error = parsed.error.empty() ? not_valid : parsed.error;
    return parsed.root;
}

// Adds what one object names directly, and then what its computed expression refers to.
void collect_object_resources(std::vector<std::string>& names, const GfObject& object)
{
    if (object.kind == GfObjectKind::Bitmap && object.filename) {
        // Only the part before the first tab is a file name here: "a.bmp", a tab and an expression
        // add "a.bmp". A text that starts with a tab adds nothing.
        if (const std::string_view file = split(object.filename->text, '\t').front(); !file.empty())
            names.emplace_back(file);
    }
    const GfEditStyle& style = object.edit_style;
    // The style holds the bare name, so "states" is added as "states.gfo". A name that is missing
    // or empty is skipped.
    if (style.kind == GfEditKind::DropDownGridform && !style.gridform_name.value_or("").empty())
        names.push_back(*style.gridform_name + ".gfo");
    gf_expr_collect_resource_names(names, object.compute_expr);
}

} // namespace

// A positive scope is a group's number and replaces the text chosen before it. With scope 2, the
// template of sum becomes "sum( #x for group 2 )"; templates without "%s" go in unchanged.
void GFINFOFUNCTIONS(HWND list_box, int scope)
{
    std::string scope_text = scope == gf_scope_page ? "page" : "all";
    if (scope > 0)
        scope_text = "group " + std::to_string(scope);
    for (const std::string_view function : function_templates)
        list_insert(list_box, -1, replace_all(function, "%s", scope_text));
    // The aggregates' templates, with their scope, are wider than the lists that show them; a list with a
    // horizontal scroll bar scrolls to the end of the widest.
    list_fit_extent(list_box);
}

// Accepts a valid expression of any kind, aggregates included; GFINFOVERIFYFILTER is the stricter
// check.
bool GFINFOVERIFYCOMPUTE(GfExprSymbols& symbols, std::string_view text, std::string& error)
{
    return root_or_error(gf_parse_expr(symbols, text, GfAttrKind::Any, GfTextForm::Expression), error) != nullptr;
}

bool GFINFOVERIFYFILTER(GfExprSymbols& symbols, std::string_view text, std::string& error)
{
    // Parsing with kind Any lets an expression that is not boolean get as far as the tests below,
    // which give it a message of its own.
    const GfAttrRef root = root_or_error(gf_parse_expr(symbols, text, GfAttrKind::Any, GfTextForm::Expression), error);
    if (!root)
        return false;
    if (root->kind == GfAttrKind::Boolean && !gf_expr_has_aggregate(root))
        return true;
    // The kind decides the message, so an expression that is not boolean and also has an aggregate
    // is reported as not boolean.
    error = root->kind == GfAttrKind::Boolean ? has_aggregate : not_boolean;
    return false;
}

GfAttrRef GFINFOPARSESTMT(GfExprSymbols& symbols, std::string_view text, std::string& error)
{
    return root_or_error(gf_parse_expr_list(symbols, text), error);
}

// Gives the text of each item under the List root, in order. Nothing means that the parse failed
// and error is set, which keeps a failure apart from a list without items.
std::optional<std::vector<std::string>> GFINFOVERIFYSTMT(
    GfExprSymbols& symbols, std::string_view text, std::string& error)
{
    const GfAttrRef list = GFINFOPARSESTMT(symbols, text, error);
    if (!list)
        return std::nullopt;
    std::vector<std::string> texts;
    for (const GfAttrRef& item : list->items)
        texts.push_back(item->text);
    return texts;
}

// Objects come first, then group keys, column validations, the filter and the sort keys. Names are
// not made unique: two bitmaps that show the same file add it twice. The loaded instance is held
// only until the return, so the result consists of copies.
std::vector<std::string> GFINFORESOURCENAMES(std::string_view library, std::string_view entry)
{
    std::vector<std::string> names;
    const std::string libraries[] = {std::string(library)};
    const GfHandle instance = GFLOADLIBRARY(libraries, entry, nullptr);
    if (!instance)
        return names;

    for (const GfObjectRef& object : gf_objects(*instance))
        collect_object_resources(names, *object);
    for (const auto& group : instance->groups) {
        for (const GfAttrRef& key : group->by_exprs)
            gf_expr_collect_resource_names(names, key);
    }
    // The validation message is searched as well as the rule, since it is an expression too.
    for (const GfColumn& column : instance->table.columns) {
        gf_expr_collect_resource_names(names, column.validation);
        gf_expr_collect_resource_names(names, column.validation_msg);
    }
    gf_expr_collect_resource_names(names, instance->table.filter_expr);
    for (const GfSortKey& key : instance->table.sort_keys)
        gf_expr_collect_resource_names(names, key.key);
    return names;
}

} // namespace kv
