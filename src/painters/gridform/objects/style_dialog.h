// The Gridform's own style: its units, timer interval, colour and pointer ("Gridform Style", or "Report
// Style" in Report mode), and the change of units, which keeps the design and the print margins where they were
// on the surface and on paper.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

namespace kv {

struct SysPainterContext;

// Units: 0 the system's own, 1 pixels, 2 thousandths of an inch, 3 thousandths of a centimetre.
// Every measure of the design is converted to the new units through pixels. Nothing happens when they do not
// change.
void dav_set_units(DavGridformModel& model, std::int16_t units);

// The colour that an item of a colour list stands for: a system colour is listed with today's value of it,
// which is not stored, and a custom colour with its mark, which is dropped.
std::uint32_t dav_listed_color(std::uint32_t listed);

// 1 when confirmed; the model then holds what was chosen.
int dav_gridform_style_dialog(DavGridformModel& model, const DavDialogEnvironment& where, std::string_view title_word);

} // namespace kv
