// A definition as the painters see it: regions, objects and columns as plain records of source texts; checks of
// expressions; and the files that a stored Gridform needs. None of it needs a window.
//
// Records are copies. The definition must stay as it is from GFINFOBEGIN until the iteration is done.
#pragma once

#include "dbi/kvselect.h"
#include "gf/definition/instance.h"

#include <map>

namespace kv {

enum class GfRegionKind { Header = 1, Detail, Summary, Footer, GroupHeader, GroupTrailer, Background, Foreground };

struct GfInfoRegion {
    const GfBand* band = nullptr;
    GfRegionKind kind = GfRegionKind::Detail;
    int32_t height = 0;
    int group_number = 0; // headers count from the outermost, trailers from the innermost
    std::vector<std::string> by_texts;
    GfText pointer, color;
    bool new_page = false;
    bool reset_page_count = false;
    bool autosize = false;
};

struct GfInfo {
    GfInstance* instance = nullptr;
    std::vector<GfInfoRegion> regions; // from the back to the front, and from the top down
    size_t next_region = 0;
    size_t next_object = 0;
    int next_column = 1;
};

GfInfo GFINFOBEGIN(GfInstance& instance);

// Each pair gives null after the last. Objects are those of the region given last, without the label style's copies.
const GfInfoRegion* GFINFOREGIONFIRST(GfInfo& info);
const GfInfoRegion* GFINFOREGIONNEXT(GfInfo& info);
GfObject* GFINFOGETFIRSTOBJECT(GfInfo& info);
GfObject* GFINFOGETNEXTOBJECT(GfInfo& info);

inline GfObjectKind GFINFOGETOBJECTTYPE(const GfObject& object)
{
    return object.kind;
}

// Objects

// The source text of every attribute that is set, by its keyword: "x", "font.face", "title.dispattr.textcolor".
using GfInfoTexts = std::map<std::string, std::string, std::less<>>;

struct GfInfoObject {
    std::string name;
    GfInfoTexts texts;
    bool resizeable = false;
    bool moveable = false;
    bool height_autosize = false;
};

struct GfInfoColumnObject : GfInfoObject {
    int column = 0;
    int32_t row_in_detail = 1;
    int tab_sequence = 0;    // ten times the column's number when it has none
    uint32_t style_word = 0; // see gf_edit_style_word
    int limit = 0;           // the style's number: a text limit, columns of radio buttons, or the spin increment
    GfEditStyle style;
    GfText edit_name;
    char accelerator = 0;
    bool bitmap_name = false;
    bool criteria_required = false;
    bool criteria_override_edit = false;
};

struct GfInfoBlob : GfInfoObject {
    GfText db_name;
};

struct GfInfoGraph : GfInfoObject {
    int range = 0;
    bool size_to_display = false;
};

struct GfInfoCrosstab : GfInfoObject {
    struct Column {
        int32_t width = 0;
        GfInfoTexts cell, header;
    };
    std::vector<Column> columns;
    bool crosstab_only = false;
    bool ignore_data = false;
    bool ignore_new = false;
};

// The kinds that are wholly described by their texts share one function.
GfInfoObject gf_info_object(GfObject& object);
inline constexpr auto& GFINFOBITMAP = gf_info_object;
inline constexpr auto& GFINFOCOMPUTE = gf_info_object;
inline constexpr auto& GFINFOTEXT = gf_info_object;
inline constexpr auto& GFINFOLINE = gf_info_object;
inline constexpr auto& GFINFORECT = gf_info_object;
inline constexpr auto& GFINFOOVAL = gf_info_object;
inline constexpr auto& GFINFOROUNDRECT = gf_info_object;

GfInfoColumnObject GFINFOCOLUMN(GfObject& object);
GfInfoBlob GFINFOBLOB(const GfInfo& info, GfObject& object);
GfInfoGraph GFINFOGRAPH(GfObject& object);
GfInfoCrosstab GFINFOCROSSTAB(GfObject& object);
int GFINFOCROSSTABCOLNUM(const GfObject& object);

// The Gridform and its table

struct GfInfoGridform {
    int32_t timer_interval = 0;
    int32_t color = 0;
    int32_t rows_across = 1; // 1 in the label style
    GfUnits units = GfUnits::Characters;
    GfStyle processing = GfStyle::Default;
    GfGridLines grid_lines = GfGridLines::Always;
    GfPrintSettings print;
    GfLabelSettings label; // only in the label style
    GfText ole_client_class, ole_client_name;
};

struct GfInfoTable {
    struct SortKey {
        std::string text;
        bool descending = false;
    };
    std::vector<SortKey> sort_keys;
    DbiArgumentList arguments;
    GfText update_table; // nothing unless it is updatable
    GfText filter;
    GfText statement; // with its host variables written out
    GfText data;      // the "data(" clause, when the definition carries rows
    GfText crosstab_data;
    int column_count = 0;
    GfSourceKind source_kind = GfSourceKind::None;
    GfUpdateWhere update_where = GfUpdateWhere::Key;
    bool update_key_in_place = false;
    bool updatable = false;
    bool retrieve_as_needed = false;
};

struct GfInfoColumn {
    std::string name;
    GfText db_name, validation, validation_message, values, compute, initial;
    int32_t length = 0; // of a string, in characters
    int number = 0;
    GfType type = GfType::None;
    int decimals = 0;
    bool key = false;
    bool updatable = false;
    bool criteria_dialog = false;
};

GfInfoGridform GFINFOGRIDFORM(const GfInfo& info);
GfInfoTable GFINFOTABLE(const GfInfo& info);
GfText GFINFOSPARSE(const GfInfo& info);
DbiArgumentList gf_argument_list(const GfTable& table);

// Nothing after the last column, and at the first blob.
std::optional<GfInfoColumn> GFINFOGETFIRSTCOLUMN(GfInfo& info);
std::optional<GfInfoColumn> GFINFOGETNEXTCOLUMN(GfInfo& info);

// Expressions. A failed check leaves its message in `error`.

// Adds a template of every function to a list box. The scope is a group's number, gf_scope_page, or else all rows.
void GFINFOFUNCTIONS(HWND list_box, int scope);

bool GFINFOVERIFYCOMPUTE(GfExprSymbols& symbols, std::string_view text, std::string& error);
bool GFINFOVERIFYFILTER(GfExprSymbols& symbols, std::string_view text, std::string& error);

// A list of expressions: as their texts, and as a List root.
std::optional<std::vector<std::string>> GFINFOVERIFYSTMT(
    GfExprSymbols& symbols, std::string_view text, std::string& error);
GfAttrRef GFINFOPARSESTMT(GfExprSymbols& symbols, std::string_view text, std::string& error);

// The pictures, drop-down Gridforms ("name.gfo") and functions that a stored Gridform uses; none when it cannot be
// loaded.
std::vector<std::string> GFINFORESOURCENAMES(std::string_view library, std::string_view entry);

} // namespace kv
