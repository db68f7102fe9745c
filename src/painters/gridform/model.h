// The Gridform painter's model of the definition being designed: the definition as a whole, its bands, its
// data source and table clause, and one record per design object. It owns no window: the design surface
// shows it and edits it, and the source writer turns it back into Gridform source.
//
// Positions are kept as the source gives them, in the definition's units and relative to the top of the
// object's band, so that an object that nobody moved is written exactly where it was read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class DavObjectKind : std::uint16_t {
    Text = 2,
    Column = 3,
    Rectangle = 4,
    Line = 5,
    SelectionGroup = 6,
    Picture = 7,
    Compute = 8,
    Oval = 9,
    RoundRectangle = 10,
    Blob = 13,
    Graph = 14,
    Crosstab = 15,
};

// DavDesignObject::flags
inline constexpr std::uint16_t dav_resizeable = 0x8000;
inline constexpr std::uint16_t dav_moveable = 0x4000;
inline constexpr std::uint16_t dav_height_autosize = 0x2000;
inline constexpr std::uint16_t dav_size_to_display = 0x1000;

// Where an object lies. Groups count from 1.
struct DavBandRef {
    enum class Kind : std::uint8_t {
        background,
        foreground,
        header,
        detail,
        summary,
        footer,
        group_header,
        group_trailer
    };
    Kind kind = Kind::detail;
    int level = 0;

    friend bool operator==(const DavBandRef&, const DavBandRef&) = default;
};

struct DavFont {
    std::string face;
    std::int32_t height = 0, weight = 400, family = 0, pitch = 0, charset = 0;
    bool italic = false, underline = false, strikethrough = false;
};

// A colour with this bit set lets what lies below show through; its low bits say nothing.
inline constexpr std::int32_t dav_transparent_bit = 0x20000000;

struct DavBackground {
    std::int32_t mode = 1;
    std::int32_t color = dav_transparent_bit;
};

struct DavPen {
    std::int32_t style = 0, width = 1, color = 0;
};

struct DavFill {
    std::int32_t hatch = 0, color = 0;
};

// The tab sequence of a column that is no tab stop; the tab-order mode shows it, and any value of 0 or less, as 0.
inline constexpr std::int32_t dav_no_tab_sequence = 32766;

struct DavColumnPart {
    std::string format;           // display format
    std::uint32_t style_word = 0; // edit-style kind and options, as the edit-style dialogs keep them
    std::string style_name;
    std::int32_t limit = 0; // edit limit, columns across, drop-down limit or spin increment
    std::int32_t percent_width = 0;
    std::string drop_down_name, display_column_or_spin_range, data_column;
    std::string edit_format; // Edit: its format; EditMask: the mask
    std::int32_t row_in_detail = 0;
    std::int32_t tab_sequence = 0;
    int column_number = 0; // from 0: the source's id is this plus 1
    bool bitmap_name = false;
    bool focus_rectangle = true;
    char accelerator = 0;
    bool criteria_required = false, criteria_override_edit = false;
};

struct DavBlobPart {
    std::string table, column, key_clause, template_file, client_name, ole_class;
};

// A graph's attributes, each as the source text of its value, in the order in which they are written.
using DavAttributeList = std::vector<std::pair<std::string, std::string>>;

// An attribute's source text in a list; setting one keeps its place, or appends it.
std::optional<std::string> dav_attribute(const DavAttributeList& list, std::string_view name);
void dav_set_attribute(DavAttributeList& list, std::string_view name, std::string value);
void dav_erase_attribute(DavAttributeList& list, std::string_view name);

struct DavGraphPart {
    std::int32_t range = 0;
    std::string series, category, values;
    DavAttributeList attributes;
};

struct DavCrosstabColumn {
    DavAttributeList cell;   // width, border, color, cursor, format, summaries, font, background
    DavAttributeList header; // border, color, cursor, header1, header2, font, background
};

struct DavCrosstabPart {
    std::string columns, rows, values;
    bool crosstab_only = false, ignore_data = false, ignore_new = false;
    DavAttributeList attributes; // color, border, title, font, background
    std::vector<DavCrosstabColumn> entries;
};

struct DavDesignObject {
    int id = 0; // unique within the model, never reused
    DavObjectKind kind = DavObjectKind::Text;
    std::string name; // lower case
    std::string tag, pointer;
    std::uint16_t flags = 0;

    DavBandRef band;
    std::int32_t x = 0, y = 0, width = 0, height = 0; // lines: x1, y1, x2, y2
    std::int32_t text_color = 0;
    std::int32_t alignment = 0, border = 0;
    std::string text; // a text's text, a picture's file name
    bool invert = false;
    std::int32_t ellipse_height = 0, ellipse_width = 0;
    DavFont font;
    DavBackground background;
    DavPen pen;
    DavFill fill;

    std::string expression; // a computed field's
    DavColumnPart column;   // columns; a computed field's format is column.format
    DavBlobPart blob;
    DavGraphPart graph;
    DavCrosstabPart crosstab;
    bool modified = false; // changed since it was loaded
};

// A column of the table clause.
struct DavTableColumn {
    std::int32_t length = 0;
    std::string name, db_name, validation, validation_message, values, compute, initial;
    std::uint8_t type = 1; // 1 char, 2 number, 3 datetime, 4 date, 5 time, 6 timestamp, 10 decimal
    std::uint8_t decimals = 0;
    bool update = false, key = false, is_new = false, criteria = false;
};

enum class DavArgumentType : std::uint8_t {
    number = 1,
    numberlist,
    string,
    stringlist,
    datetime,
    datetimelist,
    date,
    datelist,
    time,
    timelist
};

struct DavArgument {
    std::string name;
    DavArgumentType type = DavArgumentType::string;
};

struct DavSortItem {
    std::string expression;
    char order = 'a';
};

struct DavGroupLevel {
    std::vector<std::string> items;
    bool new_page = false, reset_page_count = false;
};

enum class DavSourceKind : std::uint16_t { none = 0, select = 2, procedure = 3 };

struct DavTableDesc {
    std::string statement, update_table, retained_data, filter;
    std::optional<std::vector<DavSortItem>> sort;
    std::optional<std::vector<DavArgument>> arguments;
    std::vector<DavGroupLevel> groups;
    DavSourceKind source_kind = DavSourceKind::none;
    std::vector<DavTableColumn> columns;
    bool updates_allowed = false, key_in_place = false;
    std::int16_t update_where = 0;
    bool retrieve_as_needed = false;
    std::string crosstab_data;
};

struct DavBand {
    bool present = true;
    std::int32_t height = 0;
    std::int32_t color = 0x20000000;
    std::string pointer;
    bool height_autosize = false;
};

struct DavLabelSettings {
    std::string name;
    std::int32_t width = 0, height = 0, rows = 1, rows_spacing = 0, columns = 1, columns_spacing = 0;
    bool top_down = false, sheet = true;
    std::int32_t shape = 6, ellipse_height = 0, ellipse_width = 0;
};

struct DavPrintSettings {
    std::string document_name;
    std::int32_t orientation = 0;
    std::int32_t margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    std::int32_t paper_source = 0, paper_size = 0;
    bool prompt = false;
};

// The processing code of the header clause.
enum class DavProcessing : std::int16_t { form = 0, grid = 1, label = 2, graph = 3, crosstab = 4 };

struct DavGridformModel {
    std::int16_t units = 0;
    std::int32_t timer_interval = 0;
    std::int32_t color = 0;
    DavProcessing processing = DavProcessing::form;
    DavPrintSettings print;
    DavLabelSettings label;
    std::int32_t rows_per_detail = 1;
    std::string pointer;
    std::string ole_client_class, ole_client_name;
    std::int32_t grid_lines = 0;
    // Whether a drag of the mouse selects rows, where the source says so against the style's default
    // (on for the grid styles, off for the others); none leaves it to the style.
    std::optional<bool> selected_mouse;

    DavBand header, detail, footer, summary;
    std::vector<std::pair<DavBand, DavBand>> group_bands; // header and trailer of each level
    DavTableDesc table;
    std::vector<DavDesignObject> objects; // in drawing order
    std::string sparse_names;             // tab-separated

    bool modified = false;

    DavDesignObject& add(DavDesignObject object);
    DavDesignObject* find(int id);
    const DavDesignObject* find_name(std::string_view name) const;

private:
    int last_id_ = 0;
};

} // namespace kv
