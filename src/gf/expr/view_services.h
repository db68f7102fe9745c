// What expressions ask of the window that shows the rows: the device's pixels, the pages it has laid out, what
// its cells show, the text being edited, and Describe. The window registers these when the library is loaded; a call
// before then is a fault, and stops the program.
#pragma once

#include "gf/definition/expr.h"
#include "shared/display_format.h"

namespace kv {

struct GfInstance;
struct GfObject;

// Pages count from 1; a group may restart them. Sheets count from 1 too, and are never restarted.
struct GfRowPage {
    int32_t page = 1;
    int32_t sheet = 1;
};

struct GfViewServices {
    // A measure in the definition's units, in the pixels of the device in use.
    int64_t (*units_to_pixels_x)(const GfInstance& instance, int64_t units) = nullptr;
    int64_t (*units_to_pixels_y)(const GfInstance& instance, int64_t units) = nullptr;

    // Whether the window shows its rows on pages, and where. A row is an index.
    bool (*has_pages)(const GfInstance& instance) = nullptr;
    GfRowPage (*row_page)(const GfInstance& instance, int32_t row) = nullptr;
    int32_t (*shown_sheet)(const GfInstance& instance) = nullptr; // the sheet at the top of the window
    int32_t (*last_sheet)(const GfInstance& instance) = nullptr;  // the one that the summary ends on

    // What a column's cell shows of its value, through its code table or its drop-down Gridform.
    FormattedText (*code_table_display)(GfInstance& instance, int32_t row, int column) = nullptr;
    FormattedText (*dropdown_display)(GfInstance& instance, int32_t row, GfObject& object) = nullptr;

    // The text of the in-place editor; nothing when none is open.
    GfText (*editor_text)(GfInstance& instance) = nullptr;

    // One line for each item of the request; a bad item ends the answer with "!".
    std::string (*describe)(GfInstance& instance, std::string_view request) = nullptr;
};

void gf_register_view_services(const GfViewServices& services);
const GfViewServices& gf_view_services();

} // namespace kv
