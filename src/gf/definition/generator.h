// One generation of source. A SELECT and a description are first made into the same list of columns, and write
// their table clause; the layouts then work on that list alone.
#pragma once

#include "gf/definition/generate.h"
#include "gf/definition/generator_style.h"

#include <array>
#include <unordered_set>

namespace kv {

struct GfGenError {
    std::string message;
};

struct GfGenSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A look with its font measured on the screen.
class GfGenFont {
public:
    GfGenFont() = default;
    GfGenFont(const GfGenLook& look, GfScreenUnits units);

    int line_height() const { return line_height_; } // in pixels
    int average_width() const { return average_width_; }
    GfGenSize extent(std::string_view text) const; // in units

    // The font, border and colours as attributes of an object.
    std::string attributes() const { return attributes(look_.font.lfWeight); }
    std::string attributes(int weight) const;

private:
    GfGenLook look_;
    GfScreenUnits units_;
    int line_height_ = 0;
    int point_size_ = 0;
    int average_width_ = 0;
    std::array<int, 256> widths_{};
};

struct GfGenColumn {
    int position = 0;                      // from 1
    const DbiColumnBlock* block = nullptr; // null for a described column
    std::string name;                      // as expressions call it
    bool numeric = false;
    bool takes_input = true;

    std::string heading;
    std::string label;
    bool label_on_right = false;
    int alignment = 0;
    int heading_alignment = 0;

    GfGenSize size;
    std::string format;  // as an attribute, or empty
    std::string display; // the bitmap flag and the format, as attributes
    std::string editing; // the edit style, as attributes
    std::string look;
};

struct GfGenContext {
    GfGenStyle style;
    std::string_view statement;
    const DbiArgumentList* arguments = nullptr;

    GfGenFont column_font, text_font;
    DbiColumnList blocks; // the statement's description
    std::vector<GfGenColumn> columns;
    int table_count = 1;
    bool has_tab_order = false;
    std::unordered_set<std::string> names;
    std::string out;

    // With a table, its fonts from the catalog come before those of the style string.
    void measure_fonts(const DbiTableEntry* table);
    int32_t default_height() const;
    int32_t width_of(int64_t characters) const; // at most three quarters of the screen
    std::string edit_flags() const;

    GfNameOptions name_options() const;

    // " name=x " for the object of a column, or of its heading; nothing when that name is taken.
    std::string name_attribute(const GfGenColumn& column, bool heading, int row);
};

// In double quotes, with tilde escapes for quotes, tildes and line breaks.
std::string gf_generated_text(std::string_view text);

void gf_check_column_count(size_t count);
std::string gf_make_identifier(std::string_view name);

// These fill the list of columns and write the table clause.
void gf_generate_table(GfGenContext& context, DbiSession& session);
void gf_generate_table(GfGenContext& context, const std::vector<GfColumnDescription>& description);

// The end of either table clause, up to and with its ")".
void gf_generate_table_end(GfGenContext& context);

// The attributes for a named edit style of the catalog, in a column object and in the table clause.
GfText gf_edit_style_attributes(const DbiSession& session, std::string_view name, bool query);
std::string gf_edit_style_values(const DbiSession& session, std::string_view name, bool query);

void gf_generate_layout(GfGenContext& context);
void gf_generate_graph(GfGenContext& context);

} // namespace kv
