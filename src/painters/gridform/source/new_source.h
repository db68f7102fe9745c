// The source of a new Gridform: a style string built from the profile's defaults for the chosen
// presentation style, and the engine's generation from a SELECT under that style, loaded into the model.
#pragma once

#include "dbi/kvselect.h"
#include "gf/definition/generate.h"
#include "painters/gridform/painter_context.h"

#include <optional>
#include <string>

namespace kv {

struct DbiSession;

// The presentation styles of the New dialog; a negative code asks for the style in Report mode.
enum class DavPresentation : int {
    tabular = 1,
    freeform = 2,
    grid = 3,
    label = 4,
    nup = 5,
    crosstab = 6,
    graph = 7,
    group = 8,
};

// The word that names the style in the profile's keys ("tabular", "grid", ...; "form" for the others).
std::string_view dav_style_key_word(DavPresentation style);

// The border, by name, that the style's new texts or columns (kind "text" or "column") get when the profile
// names none: a shadow box for the columns of a Freeform, none otherwise.
std::string_view dav_default_border_name(DavPresentation style, std::string_view kind);

// The style string; nothing when the developer cancelled a dialog that the style needs.
std::optional<std::string> PGFPREVIEWSTYLE(const SysPainterContext* environment, int style, HWND owner);

// True when the profile asks for the preview as soon as a new object is built.
bool dav_preview_on_new(const SysPainterContext* environment);

// The statement without its "--" comments outside quotes; the line ends stay.
std::string dav_without_line_comments(std::string_view sql);

// Builds the new object from the statement into the context's model. Says why and answers false when the
// engine cannot.
bool dav_new_from_sql(DavPainterContext& context, DbiSession& session, std::string statement, int style,
    const DbiArgumentList& arguments);

// The same from a description of result columns, for sources without a SELECT; `procedure` is the call of
// a stored procedure, or empty.
bool dav_new_from_desc(DavPainterContext& context, const std::vector<GfColumnDescription>& description, int style,
    std::string_view procedure, const DbiArgumentList& arguments);

} // namespace kv
