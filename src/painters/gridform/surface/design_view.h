// The model of the Gridform being designed, shown on a design surface: its bands from the top with their bar
// labels, one surface object per design object, and the compiled definition that paints them. What the surface
// changes (places, bands, drawing order, flags, tab order, band heights) goes back into the model, which then
// paints the surface anew.
#pragma once

#include "painters/canvas/canvas.h"
#include "painters/gridform/model.h"

#include <string>

namespace kv {

struct DavDesignView {
    HWND surface;
    DavGridformModel* model = nullptr;
    std::vector<std::pair<DavBandRef, int>> bands; // model band and surface band, from the top
    std::vector<int> unshown;                      // model objects that no surface band can hold
    std::string error;                             // of the last compile that failed
};

// Shows the whole model; the surface's objects and bands before are gone. The view must outlive the surface's
// use of it.
void dav_show_model(DavDesignView& view, HWND surface, DavGridformModel& model);

// After the model changed other than through the surface: shows it again, keeping the selection.
void dav_refresh_view(DavDesignView& view);

// Takes what the surface holds back into the model, and paints the surface from the model. False when the
// source does not compile (the surface keeps painting the last good definition).
bool dav_sync_view(DavDesignView& view);

int dav_surface_band(const DavDesignView& view, const DavBandRef& band);
DavBandRef dav_model_band(const DavDesignView& view, int surface_band);
// The surface object of a model object, and back; 0 for none.
int dav_surface_object(const DavDesignView& view, int model_id);
int dav_model_object(const DavDesignView& view, int surface_object);

} // namespace kv
