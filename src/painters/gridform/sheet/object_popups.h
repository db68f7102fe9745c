// The popup menu of the selection, of a band or of the Gridform, and the appearance commands: colours,
// borders, line styles, fill patterns, height autosize, band colours and the column's edit styles.
#pragma once

#include "painters/gridform/sheet/sheet.h"

namespace kv {

// At the cursor, for what the surface last reported as right-clicked.
void dav_object_popup(DavSheet& sheet);
// Object Style...: the selection's menu, at the selection.
void dav_selection_popup(DavSheet& sheet);
// The popup key: the selection's menu at the selection, or with nothing selected the Gridform's, at the
// surface's corner.
void dav_popup_by_keys(DavSheet& sheet);

// Adds to the painter's strings what the status line says of the pop-ups' items.
void dav_register_popup_strings();

// False when the command is none of these.
bool dav_appearance_command(DavSheet& sheet, int command);

// The graph engine's definition dialog, or its 3D dialog, for a graph on the surface; 1 when confirmed.
int dav_graph_settings_dialog(DavSheet& sheet, int surface_object, bool three_d);

// The model's band that a surface band shows; none for a layer.
DavBand* dav_band_of(DavGridformModel& model, const DavBandRef& band);

} // namespace kv
