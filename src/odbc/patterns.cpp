// The pattern engine.
#include "odbc/patterns.h"

#include "dbi/literals.h"
#include "odbc/names.h"
#include "odbc/pattern_tokens.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// Turns a syntax pattern and the caller's parameters into SQL. For generated statements an
// Expander walks the tokens and writes to an OdbSyntaxWriter, going one level deeper for an
// element, which is itself a pattern filled once for each row. For catalog queries a simpler loop
// builds one string, knows no elements, and returns an empty text where the Expander throws. Both
// drop the dot after a parameter without a value, so an absent owner takes its dot with it.
const OdbParameter* find_parameter(const OdbParameters& parameters, const OdbPatternToken& token)
{
    const auto found = std::ranges::find_if(
        parameters, [&](const OdbParameter& each) { return equals_ignoring_case(each.name, token.text); });
    return found == parameters.end() ? nullptr : &*found;
}

// Only the first value counts: a list that begins with an empty text is taken as having none.
bool has_value(const OdbParameter& parameter)
{
    return !parameter.values.empty() && !parameter.values.front().empty();
}

// Lives for one expansion. It holds references to the caller's objects, so it must not outlast the
// call, and it reads the pattern from the profile once, when it is built.
class Expander {
public:
    Expander(DbiSession& session, OdbSyntaxWriter& writer, const OdbPatternUse& use,
        const std::vector<OdbParameters>& element_rows)
        : session_(session)
        , writer_(writer)
        , use_(use)
        , element_rows_(element_rows)
        , pattern_(odb_syntax_pattern(odb_block(session).source, use.name))
    {
    }

    void expand(const OdbParameters& parameters)
    {
        // The profile's pattern comes before the caller's default; only when both are empty is the
        // pattern reported as missing.
        if (pattern_.text.empty() && use_.default_pattern.empty())
            fail(use_.missing_message, use_.name);
        write(use_.name, pattern_.text.empty() ? use_.default_pattern : pattern_.text, parameters,
            !element_rows_.empty());
    }

private:
    [[noreturn]] void fail(std::string_view message, std::string_view name) const
    {
        // Statements already listed are dropped before the throw, so that no part of a failed
        // change is left to be run.
        session_.syntax_list.clear();
        if (message == odb_text::internal_error)
            odb_throw(message);
        odb_throw(std::string(message).append(name).append(use_.asks_to_continue ? odb_text::continue_question : ""));
    }

    // Serves the pattern itself and, called from write_element, the text of an element. `name` is
    // used for error messages only. The text is split completely before any of it is written, so a
    // malformed one adds nothing to the writer.
    void write(std::string_view name, std::string_view text, const OdbParameters& parameters, bool may_hold_elements)
    {
        const auto tokens = odb_tokenize_pattern(text);
        if (!tokens)
            fail(odb_text::bad_pattern, name);
        bool wrote_value = false;
        for (const OdbPatternToken& token : *tokens) {
            // With an empty owner, "&TableOwner.&TableName" comes out as the table name alone.
            // Skipping the dot also skips the blank after it.
            if (token.kind == OdbTokenKind::DotAfterParameter && !wrote_value)
                continue;
            if (token.kind == OdbTokenKind::Parameter) {
                const OdbParameter* parameter = find_parameter(parameters, token);
                if (!parameter)
                    fail(odb_text::bad_pattern, name);
                wrote_value = has_value(*parameter);
                write_parameter(token, *parameter);
            } else if (token.kind != OdbTokenKind::Element) {
                writer_.write(token.text);
            } else if (may_hold_elements) {
                write_element(token);
            } else {
                // Elements are refused when there are no rows to fill them, and inside another
                // element, which keeps the nesting at one level.
                fail(odb_text::bad_pattern, name);
            }
            if (token.blank_after)
                writer_.write(" ");
        }
    }

    void write_parameter(const OdbPatternToken& token, const OdbParameter& parameter)
    {
        for (const std::string& value : parameter.values) {
            // Comparing addresses tells the first value from the others, even when two values have
            // the same text.
            if (&value != parameter.values.data())
                writer_.write_line(std::string(1, token.separator ? token.separator : ','));
            writer_.write(value);
        }
        if (parameter.then == OdbThen::BreakLine && has_value(parameter))
            writer_.line_break();
    }

    void write_element(const OdbPatternToken& token)
    {
        // The element is sought in the section that pattern_ names, so that a pattern and its
        // elements come from the same syntax.
        std::string element = odb_profile_string(pattern_.section, token.text);
        if (element.empty())
            element = use_.default_element;
        if (element.empty())
            fail(odb_text::unsupported_ddl, token.text);

        // This copy must be taken before the first row is written: it is the start that each
        // further statement repeats when rows are split.
        const std::string head = writer_.text();
        for (const OdbParameters& row : element_rows_) {
            if (&row != element_rows_.data())
                separate_rows(token, head);
            write(token.text, element, row, false);
        }
    }

    // Called between rows only, so a pattern with neither a separator nor leave to split still
    // works for a single row. With "ALTER TABLE &TableName ::ColumnElement" and two rows, the
    // second statement resumes from "ALTER TABLE t ".
    void separate_rows(const OdbPatternToken& token, const std::string& head)
    {
        if (token.separator) {
            writer_.write(std::string(1, token.separator));
        } else if (use_.splits_statement) {
            writer_.commit();
            writer_.resume(head);
        } else {
            fail(odb_text::bad_pattern, use_.name);
        }
        writer_.line_break();
    }

    DbiSession& session_;
    OdbSyntaxWriter& writer_;
    const OdbPatternUse& use_;
    const std::vector<OdbParameters>& element_rows_;
    OdbPattern pattern_;
};

} // namespace

void odb_expand_pattern(DbiSession& session, OdbSyntaxWriter& writer, const OdbPatternUse& use,
    const OdbParameters& parameters, const std::vector<OdbParameters>& element_rows)
{
    Expander(session, writer, use, element_rows).expand(parameters);
}

std::string odb_pattern_query(const OdbSource& source, std::string_view name, const OdbParameters& parameters)
{
    std::string query;
    bool wrote_value = false;
    // The tokens own their text, so they stay valid although the pattern's string is gone before
    // the loop body runs. A malformed pattern becomes an empty list and thus an empty query.
    for (const OdbPatternToken& token :
        odb_tokenize_pattern(odb_syntax_pattern(source, name).text).value_or(std::vector<OdbPatternToken>())) {
        if (token.kind == OdbTokenKind::DotAfterParameter && !wrote_value)
            continue;
        if (token.kind == OdbTokenKind::Parameter || token.kind == OdbTokenKind::Element) {
            const OdbParameter* parameter = find_parameter(parameters, token);
            if (!parameter || token.kind == OdbTokenKind::Element)
                return {};
            wrote_value = has_value(*parameter);
            // A parameter needs at least one value here, if only an empty one; further values are
            // ignored.
            const std::string& value = parameter->values.front();
            // Backslashes are doubled only for a data source that reads them as escapes; elsewhere
            // doubling would change the name.
            query += DBI_DOUBLETHEQUOTES(source.backslash_escapes ? replace_all(value, "\\", "\\\\") : value);
        } else {
            // The pattern's own doubled quotes become single ones here: "= ''&ObjectName''" with
            // the value emp gives "= 'emp'".
            query += token.kind == OdbTokenKind::Quoted ? replace_all(token.text, "''", "'") : token.text;
        }
        if (token.blank_after)
            query += ' ';
    }
    return query;
}

OdbParameters odb_table_parameters(DbiSession& session, const DbiTableEntry& table, OdbThen after_name)
{
    const OdbSource& source = odb_block(session).source;
    return {
        {"Database", {session.database}},
        {"TableOwner", {odb_owner_text(source, table.owner)}},
        {"TableName", {odb_quoted_name(source, table.name)}, after_name},
    };
}

// The empty result is what makes the pattern lose the dot after &TableOwner.
std::string odb_owner_text(const OdbSource& source, std::string_view owner)
{
    return source.has_owners() && !owner.empty() ? odb_quoted_name(source, owner) : "";
}

} // namespace kv
