// The title of the graph and those of its axes, each placed in its band by its style's alignment.
#include "bgraph/render/picture.h"

namespace kv {

namespace {

// The text keeps a pointer to the label's style, not a copy, so the label has to outlive the scene
// that the text is added to.
BgrText text_in(const BgrBuild& build, const RECT& band, const BgrLabel& label)
{
    const FormattedText content = label.formatted();
    return {content, &label.style, build.typesetter.anchor_in(band, content.text, label.style), {label.style.alignment},
        band};
}

void add_axis_label(const BgrBuild& build, const BgrAxis& axis, const BgrLayout::AxisBands& bands)
{
    // An empty band means that the layout gave this label no place, and nothing is added.
    if (bands.label.empty())
        return;
    BgrText text = text_in(build, bands.label, axis.label);
    const BgrPart part = BgrPart::of(axis.label_object_kind(), bgr_front_layer);
    // In 3D the label follows its pivot through the projection, while in 2D it stays in its band.
    if (build.graph.is_3d)
        build.scene.add_text_3d(part, build.layout.label_pivot(bands), std::move(text));
    else
        build.scene.add_text(part, std::move(text));
}

} // namespace

// The title is added as flat text in 3D graphs too, so the view does not move it.
void bgr_build_title_part(const BgrBuild& build)
{
    if (!build.layout.title.empty()) {
        build.scene.add_text(
            BgrPart::of(BgrObjectKind::title, bgr_front_layer), text_in(build, build.layout.title, build.graph.title));
    }
}

void bgr_build_axis_label_parts(const BgrBuild& build)
{
    add_axis_label(build, build.graph.horizontal_axis(), build.layout.horizontal);
    add_axis_label(build, build.graph.vertical_axis(), build.layout.vertical);
    add_axis_label(build, build.graph.axis(BgrAxisKind::series), build.layout.series);
}

} // namespace kv
