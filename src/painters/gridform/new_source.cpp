// New objects. The style string is the engine's: the look of the texts and columns, and the header clause.
#include "painters/gridform/new_source.h"

#include "frame/application/current_application.h"
#include "frame/context.h"
#include "frame/services.h"
#include "gf/definition/generate.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "platform/kernel/profile.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view profile_section = "gridform";
constexpr std::string_view cannot_create = "Cannot create Gridform.\r\n\r\n'{}'";
constexpr std::string_view not_available = "The dialog that the {} style needs is not available.";

// The word that stands for a style in the profile keys, as in "new_grid_color", and in the refusal
// box. Freeform, crosstab and graph have no case of their own and share "form".
std::string_view key_word(DavPresentation style)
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

// The colours and border of one kind of object, text or column. The background starts out as the
// model's DavBackground does, with mode 1 and the transparent bit.
struct Look {
    std::int32_t color = 0;
    int background_mode = 1;
    std::int32_t background_color = 0x20000000;
    int border = 0;
};

// Without an environment there is no profile to ask and the fallback is the answer, so the callers
// need no test of their own.
std::string profile(const SysPainterContext* environment, std::string_view key, std::string_view fallback = {})
{
    return environment ? sys_profile_string(environment, profile_section, key, fallback) : std::string(fallback);
}

// Matches without regard to case, so "Shadow Box" gives 1. An empty or unknown name gives nothing,
// which lets look_of fall back on its caller's default border.
std::optional<int> border_named(std::string_view name)
{
    constexpr std::pair<std::string_view, int> borders[] = {
        {"none", 0}, {"underline", 4}, {"box", 2}, {"shadow box", 1}, {"3d raised", 6}, {"3d lowered", 5}};
    const std::string lower = ascii_lower(name);
    const auto found = std::ranges::find(borders, lower, &std::pair<std::string_view, int>::first);
    return found == std::end(borders) ? std::nullopt : std::optional<int>(found->second);
}

// Reads keys built from the style word and the kind, such as "new_grid_column_color" and
// "new_grid_column_border".
Look look_of(const SysPainterContext* environment, std::string_view word, std::string_view kind, int default_border)
{
    Look look;
    const std::string color = profile(environment, fmt::format("new_{}_{}_color", word, kind));
    const PaCurrentApplication* application = environment ? environment->application.get() : nullptr;
    // The profile's colour comes first, then the current application's text colour, then the
    // system's window text colour.
    look.color = !color.empty() ? static_cast<std::int32_t>(leading_integer(color))
        : application           ? static_cast<std::int32_t>(application->text_color)
                                : static_cast<std::int32_t>(GetSysColor(COLOR_WINDOWTEXT));
    look.border =
        border_named(profile(environment, fmt::format("new_{}_{}_border", word, kind))).value_or(default_border);
    // The two 3D borders, lowered (5) and raised (6), do not keep the transparent background: they
    // switch to mode 0 with a colour of their own.
    if (look.border == 5 || look.border == 6) {
        look.background_mode = 0;
        look.background_color = 0x04000000;
    }
    return look;
}

// Follows the two low pitch bits of Windows, fixed giving 1 and variable 2, with 0 when neither is
// set. The System face counts as variable whatever its bits say.
int pitch_of(const PaFont& font)
{
    if (ascii_lower(font.face) == "system")
        return 2;
    return (font.pitch_and_family & 0x01) ? 1 : (font.pitch_and_family & 0x02) ? 2 : 0;
}

// The family sits in the high four bits, so the Windows value 0x20 becomes 2. Anything outside
// 0x10 to 0x50 becomes 0, no particular family.
int family_of(const PaFont& font)
{
    const int family = font.pitch_and_family & 0xF0;
    return family >= 0x10 && family <= 0x50 ? family >> 4 : 0;
}

// Writes one "text(...)" or "column(...)" clause of the style string. With a null font the font
// attributes are left out altogether; otherwise their part ends in a blank that keeps it apart
// from "color=".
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

// The report flag is written for the freeform, grid and tabular forms alone; the other pieces are
// the same with or without it.
std::string style_piece(DavPresentation style, bool report)
{
    const std::string_view report_flag = report ? " report=yes" : "";
    switch (style) {
    case DavPresentation::freeform:
        return fmt::format("style(type=form{})", report_flag);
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

} // namespace

// Builds the style string in the order style, text clause, column clause, header clause. The sign
// of `code` carries the report choice: -n is style n as a report. An empty result means that a box
// has already told the user why, so callers just stop.
std::optional<std::string> PGFPREVIEWSTYLE(const SysPainterContext* environment, int code, HWND owner)
{
    const auto style = static_cast<DavPresentation>(code < 0 ? -code : code);
    const bool report = code < 0 || style == DavPresentation::group;
    if (style == DavPresentation::label || style == DavPresentation::nup || style == DavPresentation::group) {
        MessageBox(owner, fmt::format(fmt::runtime(not_available), key_word(style)), "Gridform", MB_ICONSTOP);
        return std::nullopt;
    }
    const std::string_view word = key_word(style);
    // A report takes its units from the measurement system set in Windows: iMeasure 1, the U.S.
    // system and also the fallback, gives 2 and any other value gives 3. What is not a report has
    // units 0.
    const int units = report ? (GetProfileInt("intl", "iMeasure", 1) == 1 ? 2 : 3) : 0;
    const std::int32_t color = static_cast<std::int32_t>(
        leading_integer(profile(environment, fmt::format("new_{}_color", word), "1073741824")));
    const std::string header = fmt::format("gridform(units={} color={})", units, color);
    const Look text = look_of(environment, word, "text", 0);
    // Columns of a freeform get border 1, the shadow box, unless the profile names another; in the
    // other styles they start without a border.
    const Look column = look_of(environment, word, "column", style == DavPresentation::freeform ? 1 : 0);
    const PaCurrentApplication* application = environment ? environment->application.get() : nullptr;
    // Both stay null without a current application, and clause() then writes no font. Otherwise
    // they point into the application's own font table.
    const PaFont* text_font = nullptr;
    const PaFont* column_font = nullptr;
    if (application) {
        // In a freeform the texts are labels beside the columns; in the other styles they take the
        // headings font.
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

bool load_generated(DavPainterContext& context, const GfText& source, std::string& error)
{
    GfHandle compiled;
    // A source that comes with an error message is not compiled: a filled `error` counts as
    // failure even when there is text.
    if (source && error.empty())
        compiled = GFCOMPILE(*source, &error);
    if (!compiled) {
        MessageBox(
            context.painter_window, fmt::format(fmt::runtime(cannot_create), error), context.caption(), MB_ICONSTOP);
        return false;
    }
    // The model is replaced only after a successful compile, so a failure leaves the open
    // definition alone. The flag must be set after the assignment, which overwrites the whole
    // model.
    context.model = dav_load_definition(*compiled);
    context.model.modified = true;
    // The new definition belongs to no library entry yet, and the old name must not stay attached
    // to it.
    context.object_name.reset();
    return true;
}

// Answers true once it has shown its box. The test is needed beside those in PGFPREVIEWSTYLE,
// which does not turn a crosstab away, and it looks through the sign, so a crosstab report is
// refused as well.
bool refuses_crosstab(const DavPainterContext& context, int style)
{
    if (static_cast<DavPresentation>(style < 0 ? -style : style) != DavPresentation::crosstab)
        return false;
    MessageBox(
        context.painter_window, fmt::format(fmt::runtime(not_available), "crosstab"), context.caption(), MB_ICONSTOP);
    return true;
}

} // namespace

// Copies the statement without its "--" comments. Two dashes inside single or double quotes are
// kept. A doubled quote closes and at once reopens the string, so it needs no case of its own.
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
            // Stops one short of the line end, because the loop's ++at then lands on it and keeps
            // the break. In "a--b\nc" the dashes start at 1 and the break is at 4, so `at` becomes
            // 3. Without a break it becomes the last offset and the loop ends.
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
    if (refuses_crosstab(context, style))
        return false;
    // The report painter turns a positive style into its report form, 1 into -1; a style that is
    // already negative stays as it is.
    const int code = context.mode == DavPainterMode::report && style > 0 ? -style : style;
    const std::optional<std::string> look = PGFPREVIEWSTYLE(context.environment, code, context.painter_window);
    if (!look)
        return false;
    std::string error;
    const GfText source = GFSYNTAXFROMDESC(description, procedure, arguments, *look, error);
    return load_generated(context, source, error);
}

bool dav_new_from_sql(
    DavPainterContext& context, DbiSession& session, std::string statement, int style, const DbiArgumentList& arguments)
{
    // Comments must go before the line breaks do: once the breaks are blanks, a "--" would swallow
    // the rest of the statement.
    statement = dav_without_line_comments(statement);
    std::ranges::replace(statement, '\r', ' ');
    std::ranges::replace(statement, '\n', ' ');
    if (refuses_crosstab(context, style))
        return false;
    // The same sign rule as in dav_new_from_desc. The style is settled before the session is used,
    // so a refused style costs no work on the database.
    const int code = context.mode == DavPainterMode::report && style > 0 ? -style : style;
    const std::optional<std::string> look = PGFPREVIEWSTYLE(context.environment, code, context.painter_window);
    if (!look)
        return false;
    std::string error;
    const GfText source = GFSYNTAXFROMSQL(session, statement, arguments, *look, error);
    GfHandle compiled;
    if (source && error.empty())
        compiled = GFCOMPILE(*source, &error);
    if (!compiled) {
        MessageBox(
            context.painter_window, fmt::format(fmt::runtime(cannot_create), error), context.caption(), MB_ICONSTOP);
        return false;
    }
    // As in load_generated, the context changes only now that the compile has succeeded, and the
    // modified flag follows the assignment.
    context.model = dav_load_definition(*compiled);
    context.model.modified = true;
    context.object_name.reset();
    return true;
}

} // namespace kv
