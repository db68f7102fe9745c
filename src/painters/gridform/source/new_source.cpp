// New objects. The style string is the engine's: the look of the texts and columns, and the header clause.
#include "painters/gridform/source/new_source.h"

#include "dbi/catalog.h"
#include "dbi/select_scan.h"
#include "dbi/session.h"
#include "dbi/statements.h"
#include "frame/context.h"
#include "frame/current_application.h"
#include "frame/services.h"
#include "gf/definition/generate.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/data/group_dialogs.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/source/crosstab_definition.h"
#include "painters/gridform/source/label_dialogs.h"
#include "painters/gridform/source_writer.h"
#include "platform/kernel/profile.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/core.h>
#include <set>

namespace kv {
namespace {

constexpr std::string_view profile_section = "gridform";
// The placeholder takes the generation's error text in load_generated, but the statement itself
// when prepare_group gives up.
constexpr std::string_view cannot_create = "Cannot create Gridform.\r\n\r\n'{}'";

struct Look {
    std::int32_t color = 0;
    int background_mode = 1;
    std::int32_t background_color = dav_transparent_bit;
    int border = 0;
};

std::string profile(const SysPainterContext* environment, std::string_view key, std::string_view fallback = {})
{
    return environment ? sys_profile_string(environment, profile_section, key, fallback) : std::string(fallback);
}

// Compares without regard to case, so "Shadow Box" from dav_default_border_name finds "shadow box"
// and gives 1. An empty or unknown name gives nullopt, which lets look_of fall back to the style's
// default border.
std::optional<int> border_named(std::string_view name)
{
    constexpr std::pair<std::string_view, int> borders[] = {
        {"none", 0}, {"underline", 4}, {"box", 2}, {"shadow box", 1}, {"3d raised", 6}, {"3d lowered", 5}};
    const std::string lower = ascii_lower(name);
    const auto found = std::ranges::find(borders, lower, &std::pair<std::string_view, int>::first);
    return found == std::end(borders) ? std::nullopt : std::optional<int>(found->second);
}

// Builds keys such as new_grid_text_color from the style's word and the kind. Freeform, crosstab
// and graph share the word "form" and so these settings, yet the default border still goes by the
// style itself.
Look look_of(const SysPainterContext* environment, DavPresentation style, std::string_view kind)
{
    const std::string_view word = dav_style_key_word(style);
    const int default_border = border_named(dav_default_border_name(style, kind)).value_or(0);
    Look look;
    const std::string color = profile(environment, fmt::format("new_{}_{}_color", word, kind));
    const PaCurrentApplication* application = environment ? environment->application.get() : nullptr;
    // A profile colour wins, then the application's text colour, then the system's window text
    // colour. The test is for an empty string and not for zero, so a profile value of "0" counts
    // as a choice.
    look.color = !color.empty() ? static_cast<std::int32_t>(leading_integer(color))
        : application           ? static_cast<std::int32_t>(application->text_color)
                                : static_cast<std::int32_t>(GetSysColor(COLOR_WINDOWTEXT));
    look.border =
        border_named(profile(environment, fmt::format("new_{}_{}_border", word, kind))).value_or(default_border);
    // Numbers 5 and 6 are the lowered and raised 3D borders from the table in border_named. They
    // replace the transparent background, so a change to those numbers there must be made here
    // too.
    if (look.border == 5 || look.border == 6) {
        look.background_mode = 0;
        look.background_color = 0x04000000;
    }
    return look;
}

int pitch_of(const PaFont& font)
{
    if (ascii_lower(font.face) == "system")
        return 2;
    return (font.pitch_and_family & 0x01) ? 1 : (font.pitch_and_family & 0x02) ? 2 : 0;
}

// The family sits in the high four bits. Values from 0x10 to 0x50 shift down to 1 to 5 and others
// give 0; a pitch_and_family of 0x22, for instance, gives family 2.
int family_of(const PaFont& font)
{
    const int family = font.pitch_and_family & 0xF0;
    return family >= 0x10 && family <= 0x50 ? family >> 4 : 0;
}

std::string clause(std::string_view kind, const Look& look, const PaFont* font)
{
    std::string text(kind);
    text += '(';
    if (font)
        text += fmt::format("font.height= {} font.weight={} font.italic={} font.underline={} font.charset={} "
                            "font.pitch={} font.family={} font.face=\"{}\" ",
            font->height, font->weight, font->italic ? 1 : 0, font->underline ? 1 : 0, font->char_set, pitch_of(*font),
            family_of(*font), font->face);
    return text
        + fmt::format("color={} background.mode={} background.color={} border={})", look.color, look.background_mode,
            look.background_color, look.border);
}

// N-Up has no type of its own here: it is written as tabular and differs by the rows_per_detail
// that PGFPREVIEWSTYLE puts into the header. Label, crosstab, graph and group ignore `report`.
std::string style_piece(DavPresentation style, bool report)
{
    const std::string_view report_flag = report ? " report=yes" : "";
    switch (style) {
    case DavPresentation::freeform:
        return fmt::format("style(type=form{})", report_flag);
    case DavPresentation::nup:
        return fmt::format("style(type=tabular{})", report_flag);
    case DavPresentation::grid:
        return fmt::format("style(type=grid{})", report_flag);
    case DavPresentation::label:
        return " style(type=label)";
    case DavPresentation::crosstab:
        return " style(type=crosstab)";
    case DavPresentation::graph:
        return " style(type=graph)";
    case DavPresentation::group:
        return " style(type=group)";
    default:
        return fmt::format("style(type=tabular{})", report_flag);
    }
}

// label.topdown is the reverse of left_to_right, hence the negation. A shape other than 1 or 2
// becomes a round rectangle.
std::string label_header(const DavLabelValues& label, int units, std::int32_t color)
{
    const std::string_view shape = label.shape == 2 ? "rectangle" : label.shape == 1 ? "oval" : "roundrectangle";
    const auto yes_no = [](bool on) { return on ? "yes" : "no"; };
    return fmt::format(" gridform(units={} color={} print.margin.bottom={} label.name=\"{}\" label.columns={} "
                       "label.columns.spacing={} label.height={} print.margin.left={} label.topdown={} "
                       "print.margin.right={} label.rows={} label.rows.spacing={} label.sheet={} print.margin.top={} "
                       "label.width={} label.shape={} label.ellipse_width={} label.ellipse_height={}) ",
        units, color, label.bottom, dav_quote_string(label.name), label.across, label.column_spacing, label.height,
        label.left, yes_no(!label.left_to_right), label.right, label.down, label.row_spacing, yes_no(label.sheet),
        label.top, label.width, shape, label.ellipse_width, label.ellipse_height);
}

} // namespace

std::string_view dav_style_key_word(DavPresentation style)
{
    switch (style) {
    case DavPresentation::tabular:
        return "tabular";
    case DavPresentation::grid:
        return "grid";
    case DavPresentation::label:
        return "label";
    case DavPresentation::nup:
        return "nup";
    case DavPresentation::group:
        return "group";
    default:
        return "form";
    }
}

std::string_view dav_default_border_name(DavPresentation style, std::string_view kind)
{
    return style == DavPresentation::freeform && kind == "column" ? "Shadow Box" : "None";
}

// Joins the pieces in the order style, text, column, header. A negative code means Report mode,
// and the group style is a report either way. Cancelling a dialog gives nullopt, on which both
// dav_new_from_sql and dav_new_from_desc stop before they touch the model.
std::optional<std::string> PGFPREVIEWSTYLE(const SysPainterContext* environment, int code, HWND owner)
{
    const auto style = static_cast<DavPresentation>(code < 0 ? -code : code);
    const bool report = code < 0 || style == DavPresentation::group;
    const std::string_view word = dav_style_key_word(style);
    // iMeasure in the Windows international settings is 1 for U.S. measure and 0 for metric, so a
    // report is measured in 1/1000 inch (2) or 1/1000 centimetre (3). Outside a report the unit is
    // 0.
    int units = report ? (GetProfileInt("intl", "iMeasure", 1) == 1 ? 2 : 3) : 0;
    const std::int32_t color = static_cast<std::int32_t>(
        leading_integer(profile(environment, fmt::format("new_{}_color", word), "1073741824")));
    std::string header;
    if (style == DavPresentation::nup) {
        const int rows = dav_nup_dialog(owner, environment, 2);
        if (rows == 0)
            return std::nullopt;
        header = fmt::format("gridform(units={} color={} rows_per_detail={})", units, color, rows);
    } else if (style == DavPresentation::label) {
        DavLabelValues label;
        if (!dav_label_dialog(owner, environment, label, false))
            return std::nullopt;
        // The label's lengths are in its own unit, so that unit replaces the one derived above;
        // otherwise 1000 could mean an inch in the dialog and a centimetre in the source.
        units = label.units;
        header = label_header(label, units, color);
    } else {
        header = fmt::format("gridform(units={} color={})", units, color);
    }
    const Look text = look_of(environment, style, "text");
    const Look column = look_of(environment, style, "column");
    const PaCurrentApplication* application = environment ? environment->application.get() : nullptr;
    // With no application both fonts stay null, and clause then leaves out the font attributes.
    const PaFont* text_font = nullptr;
    const PaFont* column_font = nullptr;
    if (application) {
        const PaFontRole role = style == DavPresentation::freeform ? PaFontRole::labels : PaFontRole::headings;
        text_font = &application->fonts[static_cast<std::size_t>(role)];
        column_font = &application->fonts[static_cast<std::size_t>(PaFontRole::data)];
    }
    return style_piece(style, report) + " " + clause("text", text, text_font) + " "
        + clause("column", column, column_font) + " " + header;
}

bool dav_preview_on_new(const SysPainterContext* environment)
{
    return ascii_lower(profile(environment, "PreviewOnNew", "no")) == "yes";
}

namespace {

// The last step for every style but the crosstab. The model is replaced only once the source has
// compiled, so a failure shows the error and leaves the current definition as it was.
bool load_generated(DavPainterContext& context, const GfText& source, std::string& error)
{
    GfHandle compiled;
    if (source && error.empty())
        compiled = GFCOMPILE(*source, &error);
    if (!compiled) {
        MessageBox(
            context.painter_window, fmt::format(fmt::runtime(cannot_create), error), context.caption(), MB_ICONSTOP);
        return false;
    }
    context.model = dav_load_definition(*compiled);
    // The generated object has not been stored yet, so it counts as changed and the previous
    // object's name is dropped; keeping that name would tie the new definition to the old object.
    context.model.modified = true;
    context.object_name.reset();
    return true;
}

bool is_crosstab(int style)
{
    return static_cast<DavPresentation>(std::abs(style)) == DavPresentation::crosstab;
}

// A crosstab is laid out from its rows, so it needs the session.
bool refuses_crosstab(const DavPainterContext& context, int style)
{
    if (!is_crosstab(style) || (context.environment && context.environment->connection))
        return false;
    MessageBox(context.painter_window, "A crosstab is laid out from its data, which needs a database connection.",
        context.caption(), MB_ICONSTOP);
    return true;
}

// The Group style asks for its page header and first group before the source is generated, from a description
// of the statement that the generation then takes as it stands.
bool prepare_group(DavPainterContext& context, DbiSession& session, std::string_view statement,
    const DbiArgumentList& arguments, std::string& look)
{
    const auto refuse = [&] {
        MessageBox(context.painter_window, fmt::format(fmt::runtime(cannot_create), statement), context.caption(),
            MB_ICONSTOP);
        return false;
    };
    // A KVSELECT is translated to SQL first. The text from GFDEFAULTARGS serves the prepare alone;
    // the extra description and the FROM list are taken from the SQL before it.
    const std::string sql =
        ascii_istarts_with(statement, "KVSELECT") ? DBI_KVTOSQL(statement, session) : std::string(statement);
    const GfText defaulted = GFDEFAULTARGS(sql, session, arguments);
    if (!defaulted)
        return refuse();
    DBI_PREPARE(session, *defaulted, DbiPrepareMode::Check);
    if (session.result != DBI_RESULT_OK)
        return refuse();
    DBI_DESCRIBE(session, DbiPrepareMode::Check);
    if (session.result != DBI_RESULT_OK)
        return refuse();
    // Without the catalog's attributes the columns are plainer, but they are described.
    if (!DBI_DESCRIBEEXTRA(session, sql)) {
        // The failure is wiped so that a later check of session.result does not take it for an
        // error of the statement.
        session.result = DBI_RESULT_OK;
        session.errtext.clear();
    }
    DavTableDesc table;
    std::set<std::string> names;
    int position = 0, suffix = 1;
    // Names must be unique, so a repeated one gets a suffix until the set accepts it. The counter
    // is shared by all columns: a, a, b, b become a, a_1, b, b_2.
    for (const DbiColumnBlock& block : session.describe_list) {
        const std::string wanted = GFGENTABLENAME(block, ++position);
        std::string name = wanted;
        while (!names.insert(name).second)
            name = fmt::format("{}_{}", wanted, suffix++);
        table.columns.push_back({.name = std::move(name), .db_name = block.name});
    }
    std::string header;
    for (const DbiFromItem& from : DBI_PARSEFROM(session, sql))
        header += from.name + " ";
    header += "Report";
    if (!dav_new_group_clause(context, table, SHR_STR_MAKE_LABEL(header), look))
        return false;
    // Set only on success, so that the generation takes the description made here.
    // dav_new_from_sql clears it right after generating, since it holds for this one statement.
    session.already_described = true;
    return true;
}

} // namespace

// Walks the text once and remembers the open quote character, so "--" inside quotes is kept. A
// doubled quote, as in 'it''s', closes and opens again at once and needs no special case.
std::string dav_without_line_comments(std::string_view sql)
{
    std::string kept;
    kept.reserve(sql.size());
    char quote = 0;
    for (std::size_t at = 0; at < sql.size(); ++at) {
        const char c = sql[at];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '-' && at + 1 < sql.size() && sql[at + 1] == '-') {
            // Steps to just before the line end, since the loop's increment then lands on it and
            // it is kept. Without a line end find_first_of gives npos, min cuts that to the size,
            // and the loop stops.
            at = std::min(sql.find_first_of("\r\n", at), sql.size()) - 1;
            continue;
        }
        kept += c;
    }
    return kept;
}

bool dav_new_from_desc(DavPainterContext& context, const std::vector<GfColumnDescription>& description, int style,
    std::string_view procedure, const DbiArgumentList& arguments)
{
    // This check has to stay ahead of the crosstab branch below, which dereferences environment
    // and connection without testing them.
    if (refuses_crosstab(context, style))
        return false;
    // In Report mode a positive style is negated, so 3 is asked for as -3; one already negative
    // stays as it is.
    const int code = context.mode == DavPainterMode::report && style > 0 ? -style : style;
    std::optional<std::string> look = PGFPREVIEWSTYLE(context.environment, code, context.painter_window);
    if (!look)
        return false;
    if (static_cast<DavPresentation>(std::abs(style)) == DavPresentation::group) {
        DavTableDesc table;
        for (const GfColumnDescription& column : description)
            table.columns.push_back({.name = column.name, .db_name = column.name});
        if (!dav_new_group_clause(context, table, SHR_STR_MAKE_LABEL("Report"), *look))
            return false;
    }
    std::string error;
    const GfText source = GFSYNTAXFROMDESC(description, procedure, arguments, *look, error);
    if (is_crosstab(style) && source && error.empty())
        return dav_new_crosstab(context, *context.environment->connection, *source);
    return load_generated(context, source, error);
}

bool dav_new_from_sql(
    DavPainterContext& context, DbiSession& session, std::string statement, int style, const DbiArgumentList& arguments)
{
    // Comments go before the line ends do. In "SELECT a -- first", followed by a line "FROM t",
    // the comment stops at the line end; with that turned into a space first, it would swallow the
    // FROM clause.
    statement = dav_without_line_comments(statement);
    std::ranges::replace(statement, '\r', ' ');
    std::ranges::replace(statement, '\n', ' ');
    const int code = context.mode == DavPainterMode::report && style > 0 ? -style : style;
    std::optional<std::string> look = PGFPREVIEWSTYLE(context.environment, code, context.painter_window);
    if (!look)
        return false;
    const bool group = static_cast<DavPresentation>(std::abs(style)) == DavPresentation::group;
    if (group && !prepare_group(context, session, statement, arguments, *look))
        return false;
    std::string error;
    const GfText source = GFSYNTAXFROMSQL(session, statement, arguments, *look, error);
    session.already_described = false;
    // A crosstab goes on to its own layout step only with a usable source; a failed one falls
    // through to load_generated, which shows the error.
    if (is_crosstab(style) && source && error.empty())
        return dav_new_crosstab(context, session, *source);
    return load_generated(context, source, error);
}

} // namespace kv
