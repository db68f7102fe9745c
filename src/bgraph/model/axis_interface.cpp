// The exported axis attributes. All but the label and the range are plain fields of the axis.
#include "bgraph/graph_axes.h"

#include "bgraph/model/graph_record.h"

namespace kv {

namespace {

// T is deduced from both the member pointer and the value, so the two must agree exactly: an int
// passed for roundto, which is a double, does not compile. The pointer names a field of
// BgrAxisOptions, the base of BgrAxis, which lets one template serve every plain attribute. If the
// graph has no axis of this kind, nothing is written and the answer is bgr_refused.
template <typename T>
int set_option(BgrGraph* graph, BgrAxisKind kind, T BgrAxisOptions::* option, T value)
{
    BgrAxis* axis = graph->axis_to_change(kind);
    if (!axis)
        return bgr_refused;
    axis->*option = value;
    return bgr_done;
}

// A missing axis reads as T{}: 0, false or the zero value of an enumeration. That looks the same
// as a stored zero, so a caller who must tell them apart needs a function that returns a result
// code, such as BGR_GETAXISVALUES.
template <typename T>
T get_option(const BgrGraph* graph, BgrAxisKind kind, T BgrAxisOptions::* option)
{
    const BgrAxis* axis = graph->find_axis(kind);
    return axis ? axis->*option : T{};
}

} // namespace

// BgrAxis::set_values reports nothing, so bgr_done here means only that the axis was found.
int BGR_SETAXISVALUES(BgrGraph* graph, BgrAxisKind kind, const BgrAxisValues& values)
{
    BgrAxis* axis = graph->axis_to_change(kind);
    if (!axis)
        return bgr_refused;
    axis->set_values(values);
    return bgr_done;
}

// On refusal `values` is left as the caller passed it.
int BGR_GETAXISVALUES(const BgrGraph* graph, BgrAxisKind kind, BgrAxisValues& values)
{
    const BgrAxis* axis = graph->find_axis(kind);
    if (!axis)
        return bgr_refused;
    values = axis->values();
    return bgr_done;
}

int BGR_SETAXISLABEL(BgrGraph* graph, BgrAxisKind kind, std::string_view text)
{
    BgrAxis* axis = graph->axis_to_change(kind);
    if (!axis)
        return bgr_refused;
    axis->label.text = text;
    return bgr_done;
}

// Returns a copy, which stays valid when the label changes or the graph is destroyed. A missing
// axis gives the same empty text as an axis with an empty label.
std::string BGR_GETAXISLABEL(const BgrGraph* graph, BgrAxisKind kind)
{
    const BgrAxis* axis = graph->find_axis(kind);
    return axis ? axis->label.text : std::string();
}

// Refuses for either of two reasons: there is no such axis, or set_range rejects the pair because
// the minimum is not below the maximum. Equal bounds are rejected too, and the old range then
// stays. The && keeps set_range from being called through a null pointer.
int BGR_SETAXISMINMAXVAL(BgrGraph* graph, BgrAxisKind kind, double minimum, double maximum)
{
    BgrAxis* axis = graph->axis_to_change(kind);
    return axis && axis->set_range(minimum, maximum) ? bgr_done : bgr_refused;
}

// Sets both ends, taking the current maximum for the other one, so the new minimum must lie below
// it. To move a range of 0 to 10 up to 20 to 30, set the maximum first: starting with the minimum
// would ask for 20 to 10 and be refused.
int BGR_SETAXISMINVAL(BgrGraph* graph, BgrAxisKind kind, double minimum)
{
    return BGR_SETAXISMINMAXVAL(graph, kind, minimum, BGR_GETAXISMAXVAL(graph, kind));
}

// The mirror case: to move a range down, from 20 to 30 to 0 to 10, the minimum has to go first.
// With no such axis the getter supplies 0, but the setter then refuses anyway.
int BGR_SETAXISMAXVAL(BgrGraph* graph, BgrAxisKind kind, double maximum)
{
    return BGR_SETAXISMINMAXVAL(graph, kind, BGR_GETAXISMINVAL(graph, kind), maximum);
}

double BGR_GETAXISMINVAL(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::minval);
}

double BGR_GETAXISMAXVAL(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::maxval);
}

// Stores the flag alone. The range is not worked out here, but when bgr_autoscale_axis next runs
// for this axis.
int BGR_SETAXISAUTOSCALE(BgrGraph* graph, BgrAxisKind kind, bool value)
{
    return set_option(graph, kind, &BgrAxisOptions::autoscale, value);
}

bool BGR_GETAXISAUTOSCALE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::autoscale);
}

int BGR_SETAXISROUNDTO(BgrGraph* graph, BgrAxisKind kind, double value)
{
    return set_option(graph, kind, &BgrAxisOptions::roundto, value);
}

double BGR_GETAXISROUNDTO(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::roundto);
}

// This is the requested setting. The count that bgr_autoscale_axis arrives at is kept apart, in
// BgrAxis::divisions, and does not show in BGR_GETAXISMAJORDIVS.
int BGR_SETAXISMAJORDIVS(BgrGraph* graph, BgrAxisKind kind, int value)
{
    return set_option(graph, kind, &BgrAxisOptions::majordivs, value);
}

int BGR_GETAXISMAJORDIVS(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::majordivs);
}

int BGR_SETAXISMINORDIVS(BgrGraph* graph, BgrAxisKind kind, int value)
{
    return set_option(graph, kind, &BgrAxisOptions::minordivs, value);
}

int BGR_GETAXISMINORDIVS(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::minordivs);
}

int BGR_SETAXISSHADEBACKEDGE(BgrGraph* graph, BgrAxisKind kind, bool value)
{
    return set_option(graph, kind, &BgrAxisOptions::shadebackedge, value);
}

bool BGR_GETAXISSHADEBACKEDGE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::shadebackedge);
}

int BGR_SETAXISVALUETYPE(BgrGraph* graph, BgrAxisKind kind, BgrValueType value)
{
    return set_option(graph, kind, &BgrAxisOptions::valuetype, value);
}

// For a missing axis the answer is BgrValueType{}, with no sign that it was not stored.
BgrValueType BGR_GETAXISVALUETYPE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::valuetype);
}

// The range is kept in values, so minval and maxval survive a change of scale, while low() and
// high() answer in the new units: a minimum of 1 gives a low() of 1 on a linear axis and 0 on a
// logarithmic one. The major step is kept in scale units, so it has to be computed again by
// bgr_autoscale_axis after the change.
int BGR_SETAXISSCALETYPE(BgrGraph* graph, BgrAxisKind kind, BgrScaleType value)
{
    return set_option(graph, kind, &BgrAxisOptions::scaletype, value);
}

BgrScaleType BGR_GETAXISSCALETYPE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::scaletype);
}

int BGR_SETAXISFRAME(BgrGraph* graph, BgrAxisKind kind, BgrLineStyle value)
{
    return set_option(graph, kind, &BgrAxisOptions::frame, value);
}

BgrLineStyle BGR_GETAXISFRAME(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::frame);
}

int BGR_SETAXISPRIMARYLINE(BgrGraph* graph, BgrAxisKind kind, BgrLineStyle value)
{
    return set_option(graph, kind, &BgrAxisOptions::primaryline, value);
}

BgrLineStyle BGR_GETAXISPRIMARYLINE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::primaryline);
}

int BGR_SETAXISSECONDARYLINE(BgrGraph* graph, BgrAxisKind kind, BgrLineStyle value)
{
    return set_option(graph, kind, &BgrAxisOptions::secondaryline, value);
}

BgrLineStyle BGR_GETAXISSECONDARYLINE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::secondaryline);
}

int BGR_SETAXISMAJORGRIDLINE(BgrGraph* graph, BgrAxisKind kind, BgrLineStyle value)
{
    return set_option(graph, kind, &BgrAxisOptions::majorgridline, value);
}

BgrLineStyle BGR_GETAXISMAJORGRIDLINE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::majorgridline);
}

int BGR_SETAXISMINORGRIDLINE(BgrGraph* graph, BgrAxisKind kind, BgrLineStyle value)
{
    return set_option(graph, kind, &BgrAxisOptions::minorgridline, value);
}

BgrLineStyle BGR_GETAXISMINORGRIDLINE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::minorgridline);
}

int BGR_SETAXISORIGINLINE(BgrGraph* graph, BgrAxisKind kind, BgrLineStyle value)
{
    return set_option(graph, kind, &BgrAxisOptions::originline, value);
}

BgrLineStyle BGR_GETAXISORIGINLINE(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::originline);
}

int BGR_SETAXISDROPLINES(BgrGraph* graph, BgrAxisKind kind, BgrLineStyle value)
{
    return set_option(graph, kind, &BgrAxisOptions::droplines, value);
}

BgrLineStyle BGR_GETAXISDROPLINES(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::droplines);
}

int BGR_SETAXISMAJORTIC(BgrGraph* graph, BgrAxisKind kind, BgrTick value)
{
    return set_option(graph, kind, &BgrAxisOptions::majortic, value);
}

BgrTick BGR_GETAXISMAJORTIC(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::majortic);
}

int BGR_SETAXISMINORTIC(BgrGraph* graph, BgrAxisKind kind, BgrTick value)
{
    return set_option(graph, kind, &BgrAxisOptions::minortic, value);
}

BgrTick BGR_GETAXISMINORTIC(const BgrGraph* graph, BgrAxisKind kind)
{
    return get_option(graph, kind, &BgrAxisOptions::minortic);
}

} // namespace kv
