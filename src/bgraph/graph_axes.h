// The attributes of a graph's three axes. For an unknown axis a setter answers bgr_refused and a
// getter the zero of its type.
#pragma once

#include "bgraph/graph_types.h"

#include <string>
#include <string_view>

namespace kv {

// Replaces the whole axis in one call: options, title and both text styles. To alter one member,
// read the record with BGR_GETAXISVALUES, edit it and pass it back, since a fresh record carries
// its own defaults for the others.
int BGR_SETAXISVALUES(BgrGraph* graph, BgrAxisKind axis, const BgrAxisValues& values);
int BGR_GETAXISVALUES(const BgrGraph* graph, BgrAxisKind axis, BgrAxisValues& values);

// Only the title's text; its look is label_attributes in BgrAxisValues.
int BGR_SETAXISLABEL(BgrGraph* graph, BgrAxisKind axis, std::string_view text);
std::string BGR_GETAXISLABEL(const BgrGraph* graph, BgrAxisKind axis);

// These refuse a minimum that would not be below the maximum. Autoscaling writes both at each build.
int BGR_SETAXISMINVAL(BgrGraph* graph, BgrAxisKind axis, double minimum);
int BGR_SETAXISMAXVAL(BgrGraph* graph, BgrAxisKind axis, double maximum);
// Moves both ends together, where the order of two single calls matters: on 0 to 100 a minimum of
// 200 is refused while the maximum is still 100, so 200 to 300 needs this call, or the maximum
// first.
int BGR_SETAXISMINMAXVAL(BgrGraph* graph, BgrAxisKind axis, double minimum, double maximum);
// While autoscale is on, read the range of the last build here, as BgrAxisValues then gives 0 for
// both ends.
double BGR_GETAXISMINVAL(const BgrGraph* graph, BgrAxisKind axis);
double BGR_GETAXISMAXVAL(const BgrGraph* graph, BgrAxisKind axis);

// These take any value.
int BGR_SETAXISAUTOSCALE(BgrGraph* graph, BgrAxisKind axis, bool value);
bool BGR_GETAXISAUTOSCALE(const BgrGraph* graph, BgrAxisKind axis);
// The step to whose multiples autoscaling widens the range: data from 0 to 523.4 with 250 here
// ends at 750. On a logarithmic axis the step is this value's logarithm, so 1 or less leaves the
// step automatic, as 0 does on a linear one.
int BGR_SETAXISROUNDTO(BgrGraph* graph, BgrAxisKind axis, double value);
double BGR_GETAXISROUNDTO(const BgrGraph* graph, BgrAxisKind axis);
// 0 or less lets the build choose. An autoscaled range that crosses zero gets at least two
// divisions, even when 1 is set here.
int BGR_SETAXISMAJORDIVS(BgrGraph* graph, BgrAxisKind axis, int value);
int BGR_GETAXISMAJORDIVS(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISMINORDIVS(BgrGraph* graph, BgrAxisKind axis, int value);
int BGR_GETAXISMINORDIVS(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISSHADEBACKEDGE(BgrGraph* graph, BgrAxisKind axis, bool value);
bool BGR_GETAXISSHADEBACKEDGE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISVALUETYPE(BgrGraph* graph, BgrAxisKind axis, BgrValueType value);
BgrValueType BGR_GETAXISVALUETYPE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISSCALETYPE(BgrGraph* graph, BgrAxisKind axis, BgrScaleType value);
BgrScaleType BGR_GETAXISSCALETYPE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISFRAME(BgrGraph* graph, BgrAxisKind axis, BgrLineStyle value);
BgrLineStyle BGR_GETAXISFRAME(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISPRIMARYLINE(BgrGraph* graph, BgrAxisKind axis, BgrLineStyle value);
BgrLineStyle BGR_GETAXISPRIMARYLINE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISSECONDARYLINE(BgrGraph* graph, BgrAxisKind axis, BgrLineStyle value);
BgrLineStyle BGR_GETAXISSECONDARYLINE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISMAJORGRIDLINE(BgrGraph* graph, BgrAxisKind axis, BgrLineStyle value);
BgrLineStyle BGR_GETAXISMAJORGRIDLINE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISMINORGRIDLINE(BgrGraph* graph, BgrAxisKind axis, BgrLineStyle value);
BgrLineStyle BGR_GETAXISMINORGRIDLINE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISORIGINLINE(BgrGraph* graph, BgrAxisKind axis, BgrLineStyle value);
BgrLineStyle BGR_GETAXISORIGINLINE(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISDROPLINES(BgrGraph* graph, BgrAxisKind axis, BgrLineStyle value);
BgrLineStyle BGR_GETAXISDROPLINES(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISMAJORTIC(BgrGraph* graph, BgrAxisKind axis, BgrTick value);
BgrTick BGR_GETAXISMAJORTIC(const BgrGraph* graph, BgrAxisKind axis);
int BGR_SETAXISMINORTIC(BgrGraph* graph, BgrAxisKind axis, BgrTick value);
BgrTick BGR_GETAXISMINORTIC(const BgrGraph* graph, BgrAxisKind axis);

} // namespace kv
