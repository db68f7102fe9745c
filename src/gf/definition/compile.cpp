// The compiler of Gridform source: the release line, the loop over the clauses, and the clauses that describe the
// Gridform itself, its bands and its groups. A source that fails leaves nothing behind.
#include "gf/definition/clause_reader.h"
#include "gf/definition/language.h"
#include "gf/definition/release1.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace {

using Values = GfCompileContext::Values;

constexpr std::string_view error_caption = "Gridform Error";
constexpr std::string_view wrong_release = "Gridform syntax has incorrect release number.";
constexpr std::string_view first_release_line = "release 1;";

class SourceCompiler {
public:
    SourceCompiler(GfInstance& instance, Tokenizer& tokens)
        : instance_(instance)
        , tokens_(tokens)
        , context_(instance, tokens, true)
    {
    }

    void compile();

private:
    void read_clause(const std::string& name);
    void read_gridform();
    void read_band(GfBand& band);
    void read_table();
    void read_group();
    std::vector<GfAttrRef> read_group_by();
    GfAttrRef read_break_column();
    void read_sparse();
    void renumber_sparse_columns();
    void finish();

    std::vector<GfBand*> fixed_bands() const
    {
        return {&instance_.header_band, &instance_.detail_band, &instance_.footer_band, &instance_.summary_band};
    }

    GfInstance& instance_;
    Tokenizer& tokens_;
    GfCompileContext context_;
    bool has_table_ = false;
};

void SourceCompiler::compile()
{
    while (!gf_next_is(tokens_, TokenKind::end)) {
        const std::string name = gf_read_word(tokens_);
        gf_expect(tokens_, TokenKind::open_paren);
        read_clause(name);
        gf_expect(tokens_, TokenKind::close_paren);
    }
    gf_require(has_table_);
    finish();
}

void SourceCompiler::read_clause(const std::string& name)
{
    if (name == "combine")
        return;
    if (name == "gridform")
        return read_gridform();
    if (name == "sparse")
        return read_sparse();
    if (name == "table")
        return read_table();
    for (GfBand* band : fixed_bands()) {
        if (name == gf_band_name(instance_, band))
            return read_band(*band);
    }

    gf_require(has_table_);
    if (name == "group")
        return read_group();
    if (name == "data")
        return gf_parse_data(context_);
    const std::optional<GfObjectKind> kind = gf_object_kind_named(name);
    gf_require(kind.has_value());
    gf_parse_object(context_, *kind);
}

void SourceCompiler::read_gridform()
{
    GfAttributes attributes = gf_gridform_attributes(instance_);
    attributes.push_back({"crosstab.ignoredata", GfForm::Flag, &context_.crosstab_ignore_data});
    attributes.push_back({"crosstab.ignorenew", GfForm::Flag, &context_.crosstab_ignore_new});
    bool mouse_given = false;
    while (const auto keyword = context_.next_keyword()) {
        mouse_given |= keyword == "selected.mouse";
        context_.read_attribute(attributes, *keyword, Values::Defer);
    }
    if (!mouse_given)
        instance_.selected_mouse = instance_.has_grid();
}

void SourceCompiler::read_band(GfBand& band)
{
    GfAttributes attributes = gf_band_attributes(band);
    if (&band == &instance_.detail_band)
        attributes.push_back({"height.autosize", GfForm::Flag, &band.height_autosize});
    context_.read_attributes(attributes, Values::Defer);
}

void SourceCompiler::read_table()
{
    gf_require(!has_table_);
    instance_.table = gf_parse_table(context_);
    has_table_ = true;
}

void SourceCompiler::read_group()
{
    auto group = std::make_unique<GfGroup>();
    GfAttributes attributes = gf_band_attributes(group->header_band, "header.");
    std::ranges::copy(gf_band_attributes(group->trailer_band, "trailer."), std::back_inserter(attributes));
    attributes.push_back({"level", GfForm::Integer, &group->level});
    attributes.push_back({"newpage", GfForm::Flag, &group->new_page});
    attributes.push_back({"resetpagecount", GfForm::Flag, &group->reset_page_count});
    while (const auto keyword = context_.next_keyword()) {
        if (keyword == "by")
            group->by_exprs = read_group_by();
        else
            context_.read_attribute(attributes, *keyword, Values::Defer);
    }
    gf_require(!group->by_exprs.empty() && group->level != 0 && instance_.group_count() < gf_max_setting);

    auto& groups = instance_.groups;
    const auto place = std::ranges::find_if(groups, [&](const auto& other) { return other->level >= group->level; });
    groups.insert(place, std::move(group));
    ++context_.symbols.group_count;
}

std::vector<GfAttrRef> SourceCompiler::read_group_by()
{
    std::vector<GfAttrRef> items;
    gf_expect(tokens_, TokenKind::open_paren);
    do {
        if (gf_next_is(tokens_, TokenKind::string))
            items.push_back(context_.compile(tokens_.take().text, GfForm::Computed));
        else
            items.push_back(read_break_column());
    } while (tokens_.skip_punctuation(",") || !SHR_LEX_SKIP(tokens_, TokenKind::close_paren));
    return items;
}

GfAttrRef SourceCompiler::read_break_column()
{
    const int32_t number = gf_read_integer(tokens_);
    if (const auto computed = context_.computed_columns.find(number); computed != context_.computed_columns.end())
        return context_.compile(computed->second.compute_expr->text, GfForm::Computed);
    GfAttrRef column = gf_make_column_expr(context_.symbols, context_.column_number(number));
    gf_require(column != nullptr);
    return column;
}

void SourceCompiler::read_sparse()
{
    GfText names;
    context_.read_attributes({{"names", GfForm::Text, &names}});
    gf_require(names.has_value());
    instance_.sparse_text = names;
}

void SourceCompiler::renumber_sparse_columns()
{
    std::string names;
    for (std::string_view name : split(*instance_.sparse_text, '\t')) {
        if (!name.empty() && is_digit(name[0]))
            names += std::to_string(context_.column_number(static_cast<int>(leading_integer(name))));
        else
            names += name;
        names += '\t';
    }
    names.pop_back();
    instance_.sparse_text = names;
}

void SourceCompiler::finish()
{
    for (int level = 0; level < instance_.group_count(); ++level)
        instance_.groups[level]->level = level;
    if (instance_.sparse_text && !context_.column_numbers.empty())
        renumber_sparse_columns();

    context_.compile_deferred({{"pointer", GfForm::Pointer, &instance_.pointer}});
    for (GfBand* band : gf_bands(instance_)) {
        context_.compile_deferred(gf_band_attributes(*band));
        instance_.pointer_lookup |= band->pointer != nullptr;
    }
    for (GfColumn& column : instance_.table.columns)
        gf_build_code_table(column);
    for (const GfObjectRef& object : gf_objects(instance_))
        gf_register_object_aggregates(instance_, *object);
}

bool read_release(Tokenizer& tokens)
{
    constexpr int32_t oldest = 2;
    constexpr int32_t newest = 3;
    try {
        gf_require(tokens.skip_word("release"));
        const int32_t release = gf_read_integer(tokens);
        return tokens.skip_punctuation(";") && release >= oldest && release <= newest;
    } catch (const GfSyntaxError&) {
        return false;
    }
}

GfHandle compile_source(std::string_view source, ObContext* context, std::string& error)
{
    Tokenizer tokens(source);
    if (!read_release(tokens)) {
        error = wrong_release;
        return nullptr;
    }
    auto instance = std::make_shared<GfInstance>();
    instance->owner_context = context;
    try {
        SourceCompiler(*instance, tokens).compile();
    } catch (const GfSyntaxError&) {
        error = gf_syntax_error_text(tokens);
        return nullptr;
    }
    return instance;
}

} // namespace

GfHandle GFCOMPILE(std::string_view source, std::string* error, ObContext* context)
{
    std::string message;
    GfHandle instance;
    source = source.substr(0, source.find('\0'));
    if (source.starts_with(first_release_line)) {
        if (const std::optional<std::string> converted = gf_convert_release1(source, message))
            instance = compile_source(*converted, context, message);
    } else if (!source.empty()) {
        instance = compile_source(source, context, message);
    }

    if (error)
        *error = message;
    else if (!message.empty())
        MessageBox({}, message, error_caption, MB_TASKMODAL | MB_ICONEXCLAMATION);
    return instance;
}

} // namespace kv
