// The extended attributes panel of the table dialog: the current column's display format, validation rule, edit
// style, justification, display size, heading, initial value, label and comment. Every change is written to the
// row at once.
#pragma once

#include "painters/table/model.h"

namespace kv {

enum PdtPanelId : int {
    pdt_id_format = 108,
    pdt_id_justify = 6110,
    pdt_id_edit_style = 34,
    pdt_id_height = 117,
    pdt_id_height_unit = 323,
    pdt_id_validation = 110,
    pdt_id_width = 118,
    pdt_id_width_unit = 32,
    pdt_id_heading = 115,
    pdt_id_initial = 113,
    pdt_id_label = 6108,
    pdt_id_comment = 33,
    pdt_id_reset = 116,
};

// The value type that formats and rules of a column's type are kept under; 0 for none.
std::uint16_t pdt_format_type_of_column(DbiType type);

struct PdtPanel {
    int measure = 1; // 0 centimetres, 1 inches
    int ppi_x = 96;
    int ppi_y = 96;
    int char_height = 16;
    int char_width = 8;
    bool filling = false;
};

void pdt_init_panel(PdtSheet& sheet, PdtPanel& panel, HWND dialog);
// Shows the row's attributes, or empties the panel without a row.
void pdt_show_panel(PdtSheet& sheet, PdtPanel& panel, HWND dialog, const PdtColumnDef* row);
// A notification from one of the panel's controls; false when it is none of them.
bool pdt_panel_command(PdtSheet& sheet, PdtPanel& panel, HWND dialog, PdtColumnDef* row, int id, int code);
// The current table's data font height in display units; a height in points is measured on the window.
std::uint16_t pdt_data_font_height_units(PdtSheet& sheet, HWND window);
void pdt_reset_row(PdtSheet& sheet, PdtPanel& panel, HWND dialog, PdtColumnDef& row);

} // namespace kv
