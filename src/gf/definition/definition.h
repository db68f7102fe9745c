// A Gridform definition: everything that source text, Modify and the compiled image say about a Gridform, and
// nothing that only its rows or its window need. Measures are in the definition's units.
#pragma once

#include "gf/definition/object.h"
#include "gf/definition/table.h"

namespace kv {

enum class GfUnits : int16_t { Characters = 0, Pixels = 1, Inches = 2, Centimetres = 3 }; // the last two in 1/1000
enum class GfStyle : int16_t { Default = 0, Grid = 1, Label = 2, Graph = 3, Crosstab = 4 };
enum class GfGridLines : int16_t { Always = 0, Never = 1, ScreenOnly = 2, PrintOnly = 3 };

constexpr int32_t gf_window_color = 0x40000000;
constexpr int16_t gf_object_id_base = 1000;
constexpr int16_t gf_max_setting = 32000; // limit of zooms, text limits, label measures, paper codes and object ids

struct GfPrintSettings {
    GfText document_name;
    int32_t margin_left = 0;
    int32_t margin_right = 0;
    int32_t margin_top = 0;
    int32_t margin_bottom = 0;
    int16_t orientation = 0;
    int16_t paper_size = 0;
    int16_t paper_source = 0;
    int16_t copies = 0;
    int16_t quality = 0;
    int16_t color = 0;
    int16_t duplex = 0;
    int16_t scale = 0;
    bool prompt = false;
    bool preview = false; // the page-based layout
    bool preview_rulers = false;
    int16_t preview_zoom = 0; // 0 for none; negative to fit the window
};

struct GfLabelSettings {
    GfText name;
    int16_t width = 0;
    int16_t height = 0;
    int16_t rows = 0;
    int16_t rows_spacing = 0;
    int16_t columns = 0;
    int16_t columns_spacing = 0;
    bool topdown = false;
    bool sheet = false;
    GfObjectKind shape = GfObjectKind::RoundRectangle; // or Ellipse or Rectangle
    int16_t ellipse_height = 0;
    int16_t ellipse_width = 0;
};

// Set by Modify only; never stored.
struct GfHelpSettings {
    GfText file;
    int16_t command = 0;
    GfText type_id, set_filter, save_as, retrieve_argument, import_file, set_sort, retrieve_criteria;
};

struct GfDefinition {
    GfTable table;

    GfBand header_band, detail_band, footer_band, summary_band;
    std::unique_ptr<GfBand> background_band, foreground_band; // null until an object names them
    std::vector<std::unique_ptr<GfGroup>> groups;             // outermost first; fixed once compiled
    std::unordered_map<std::string, GfObject*> object_names;

    GfAggList total_aggs, page_aggs, object_aggs;

    GfUnits units = GfUnits::Characters;
    GfStyle style = GfStyle::Default;
    int32_t background_color = gf_window_color;
    GfAttrRef pointer;
    int32_t timer_interval = 0;
    int32_t rows_across = 1;   // rows per detail
    int32_t content_width = 0; // the right edge of the rightmost object
    GfGridLines grid_lines = GfGridLines::Always;
    int32_t grid_color = -1;
    int16_t zoom = 0; // 0 for none
    int16_t font_bias = 0;
    int16_t last_object_id = gf_object_id_base;
    GfText sparse_text;
    GfText message_title;
    GfText ole_client_class, ole_client_name;
    GfPrintSettings print;
    GfLabelSettings label;
    GfHelpSettings help;

    bool pointer_lookup = false; // some band or object has a pointer, or can be moved or resized
    bool has_graphs = false;
    bool has_placed_crosstab = false;
    bool syntax_modified = false;
    bool selected_mouse = false;
    bool show_definition = false;
    bool read_only = false;

    bool has_grid() const { return style == GfStyle::Grid || style == GfStyle::Crosstab; }
    int group_count() const { return static_cast<int>(groups.size()); }
    int32_t group_headers_height() const;
};

// Foreground, header, detail, footer, summary, each group's header and trailer, background.
std::vector<GfBand*> gf_bands(GfDefinition& definition);

// The objects of those bands, in that order. The list is the caller's, so the bands may change while it is walked.
std::vector<GfObjectRef> gf_objects(GfDefinition& definition, std::optional<GfObjectKind> kind = {});

// "detail", "header.2" and so on; empty for a band that is not the definition's.
std::string gf_band_name(const GfDefinition& definition, const GfBand* band);

GfObject* gf_find_object(const GfDefinition& definition, std::string_view name); // ignoring case

// The crosstab style's own crosstab, or null.
GfObject* gf_style_crosstab(const GfDefinition& definition);

// Appends an object to a band, and notes its name, its column and what it needs of the window.
void gf_add_object_to_band(GfDefinition& definition, GfBand& band, const GfObjectRef& object);

// Undoes that. Another object of the same name or column takes its place.
void gf_remove_object(GfDefinition& definition, GfObject& object);

// "obj_" and the first number from `seed` on that names no object or column. The seed is left behind it.
std::string gf_make_unique_object_name(const GfDefinition& definition, uint32_t& seed);

// Builds a column's code_hash from its values text. Without one, only styles other than the plain edit get a table.
void gf_build_code_table(GfColumn& column);

// The list of a scope; null for a group that does not exist.
GfAggList* gf_aggregate_list(GfDefinition& definition, int scope);

// The registered aggregate that a reference node stands for, or null.
const GfExpr* gf_referenced_aggregate(const GfDefinition& definition, const GfExpr& reference);

// Moves the aggregates of a root into the lists of their scopes, and replaces the root by one that refers to them.
void gf_register_expr_aggregates(GfDefinition& definition, GfAttrRef& root);

// The same for the expression of a computed field and the values of a graph or placed crosstab.
void gf_register_object_aggregates(GfDefinition& definition, GfObject& object);

} // namespace kv
