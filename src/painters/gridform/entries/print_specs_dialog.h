// The Print Specifications dialog: the document name, orientation, margins in the Gridform's units, paper
// size and source codes of the default printer, and whether the user is asked before printing.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

#include <string>
#include <vector>

namespace kv {

struct DavPrintChoice {
    std::string name;
    int code = 0;
};

// "Default" first, then what the default printer offers.
std::vector<DavPrintChoice> dav_paper_choices();
std::vector<DavPrintChoice> dav_source_choices();

// A margin as the dialog shows it, and read back; thousandths of an inch or centimetre show three decimals.
std::string dav_margin_text(std::int32_t margin, std::int16_t units, std::string_view decimal);
std::int32_t dav_margin_value(std::string_view text, std::int16_t units);

// 1 when confirmed; the model's print settings then hold what was chosen.
int dav_print_specs_dialog(DavGridformModel& model, const DavDialogEnvironment& where);

} // namespace kv
