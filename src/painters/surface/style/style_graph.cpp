// The graph engine holds what its dialogs changed; the record is brought up to it field by field,
// so that the generated source and the graph agree.

#include "painters/surface/style/style_graph.h"

#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_dialogs.h"

#include "bgraph/graph.h"
#include "bgraph/graph_axes.h"
#include "bgraph/graph_data.h"
#include "bgraph/graph_dialogs.h"
#include "bgraph/model/colors.h"
#include "frame/sheets.h"
#include "objmgr/classes.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "rtfunc/windows/graph_control.h"

namespace kv {
namespace {

// Converts between the engine's and the record's enums by number alone, without a range check. It
// is right only while both sides number their members alike.
template <typename To, typename From>
To as(From value)
{
    return static_cast<To>(static_cast<int>(value));
}

// Copies one axis except for its two text styles, which kvws_read_graph_attrs fetches through
// read_text afterwards.
void read_axis(const BgrGraph* graph, BgrAxisKind kind, FnAxisData& axis)
{
    axis.label = BGR_GETAXISLABEL(graph, kind);
    axis.auto_scale = BGR_GETAXISAUTOSCALE(graph, kind);
    // An autoscaled axis works its range out from the data at each drawing; the record keeps its own.
    if (!axis.auto_scale) {
        axis.minimum = BGR_GETAXISMINVAL(graph, kind);
        axis.maximum = BGR_GETAXISMAXVAL(graph, kind);
    }
    axis.round_to = BGR_GETAXISROUNDTO(graph, kind);
    axis.major_divisions = BGR_GETAXISMAJORDIVS(graph, kind);
    axis.minor_divisions = BGR_GETAXISMINORDIVS(graph, kind);
    axis.shade_back_edge = BGR_GETAXISSHADEBACKEDGE(graph, kind);
    axis.scale_type = as<sys::grScaleType>(BGR_GETAXISSCALETYPE(graph, kind));
    axis.scale_value = as<sys::grScaleValue>(BGR_GETAXISVALUETYPE(graph, kind));
    axis.frame = as<sys::LineStyle>(BGR_GETAXISFRAME(graph, kind));
    axis.primary_line = as<sys::LineStyle>(BGR_GETAXISPRIMARYLINE(graph, kind));
    axis.secondary_line = as<sys::LineStyle>(BGR_GETAXISSECONDARYLINE(graph, kind));
    axis.major_grid = as<sys::LineStyle>(BGR_GETAXISMAJORGRIDLINE(graph, kind));
    axis.minor_grid = as<sys::LineStyle>(BGR_GETAXISMINORGRIDLINE(graph, kind));
    axis.origin_line = as<sys::LineStyle>(BGR_GETAXISORIGINLINE(graph, kind));
    axis.drop_lines = as<sys::LineStyle>(BGR_GETAXISDROPLINES(graph, kind));
    axis.major_tic = as<sys::grTicKind>(BGR_GETAXISMAJORTIC(graph, kind));
    axis.minor_tic = as<sys::grTicKind>(BGR_GETAXISMINORTIC(graph, kind));
}

// The engine answers colours resolved; a system colour that the record names stays named while it
// shows as the engine's, and a background the engine leaves transparent keeps the record's.
void read_text(const BgrGraph* graph, BgrTextCode code, FnTextAttributes& text)
{
    BgrDisplayAttributes look;
    // When the engine has no answer for this text, the record's attributes all stay as they were.
    if (BGR_GETDISPLAYATTRIBUTES(graph, code, look) != bgr_done)
        return;
    text.font = look.font;
    text.auto_size = look.autosize;
    text.alignment = as<sys::Alignment>(look.alignment);
    text.fill_pattern = as<sys::FillPattern>(look.fill);
    text.format = look.format;
    // The engine's colour is compared with what the record's colour resolves to, not with the
    // stored value. If the record names a system colour that resolves to 0xC0C0C0 and the engine
    // answers 0xC0C0C0, the name is kept; an answer of 0x0000FF replaces it with that plain
    // colour. Comparing the stored value directly would turn each named colour into a fixed one at
    // the first read.
    if (look.text_color != bgr_resolve_color(text.text_color))
        text.text_color = look.text_color;
    // The transparent bit is tested first, because such an answer carries no background worth
    // comparing.
    if ((look.background_color & bgr_transparent) == 0 && look.background_color != bgr_resolve_color(text.back_color))
        text.back_color = look.background_color;
}

// Travels through the dialog request as an untyped pointer and comes back in check_graph_name. It
// borrows the sheet and lives on the stack of kvws_run_graph_dialog, so it is valid only while
// that function runs.
struct GraphNameCheck {
    KvwsSheet* sheet;
    std::string caption;
};

// What the graph looks like now: its attributes read back into the record, and the control repainted.
void show_graph_change(KvwsControl& control)
{
    // The record is read first, so that it already matches the graph when the window paints.
    // UpdateWindow has the painting done at once instead of leaving it to the message loop. The
    // record is used unchecked, so callers pass only controls that have one.
    kvws_read_graph_attrs(*control.record);
    if (const HWND window = control.window()) {
        InvalidateRect(window, nullptr, true);
        UpdateWindow(window);
    }
}

void report_failed_dialog(KvwsSheet& sheet, int answer, std::string_view text)
{
    // Only a failure to open is reported; a cancelled dialog passes silently.
    if (answer == bgr_dialog_failed)
        kvws_sheet_message_box(sheet, sheet.main_window, text, MB_OK | MB_ICONEXCLAMATION);
}

std::vector<KvwsControl*> selected_graphs(KvwsSheet& sheet)
{
    std::vector<KvwsControl*> graphs;
    // The filter is what allows choose_graph_type, run_3d_view and kvws_graph_command to use the
    // record and its graph without testing them again. The pointers are borrowed from the sheet
    // and follow the order of the selection.
    for (KvwsControl* control : sheet.selection)
        if (control->system_class() == class_graph && control->record && fn_graph_of(*control->record))
            graphs.push_back(control);
    return graphs;
}

std::string graph_caption(KvwsSheet& sheet, const KvwsControl& control)
{
    // Without a user class, a painter context or a class id there is no ancestor to name, and the
    // plain caption is used.
    if (!control.is(kvws_user_class) || !sheet.painter_context || control.class_id.is_none())
        return "Graph";
    ObContext& objects = sheet.objects();
    return kvws_format("%s inherited from %s",
        {"Graph", OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, control.class_id))});
}

void choose_graph_type(KvwsSheet& sheet, const std::vector<KvwsControl*>& graphs)
{
    const WaitCursor hourglass;
    BgrDialogRequest request;
    // The dialog works on the first graph only, and its choice is then given to the others. The
    // list must not be empty, since front() has no meaning on an empty vector.
    request.graph = fn_graph_of(*graphs.front()->record);
    request.environment = sheet.painter_context;
    const int answer = BGR_GRAPHGALLERYDLG(sheet.main_window, request);
    report_failed_dialog(sheet, answer, "The graph type dialog could not be opened.");
    if (answer != bgr_dialog_accepted)
        return;
    // The chosen type is read from the graph itself, because the request has no separate result
    // for it here.
    const BgrGraphType type = BGR_GETGRAPHTYPE(request.graph);
    sheet.modified = true;
    for (KvwsControl* control : graphs) {
        BgrGraph* graph = fn_graph_of(*control->record);
        BGR_SETGRAPHTYPE(graph, type);
        // Test data is made anew for each graph once its type is set, and before the graph is read
        // back and repainted.
        BGR_CREATETESTDATA(graph);
        show_graph_change(*control);
    }
}

void run_3d_view(KvwsSheet& sheet, KvwsControl& control)
{
    const WaitCursor hourglass;
    BgrDialogRequest request;
    // The view is edited on this one graph; unlike the type, it is not passed on to other selected
    // graphs.
    request.graph = fn_graph_of(*control.record);
    request.caption = graph_caption(sheet, control);
    request.environment = sheet.painter_context;
    const int answer = BGR_GRAPH3DDLG(sheet.main_window, request);
    report_failed_dialog(sheet, answer, "The graph's 3D view dialog could not be opened.");
    if (answer != bgr_dialog_accepted)
        return;
    sheet.modified = true;
    show_graph_change(control);
}

bool check_graph_name(std::string_view name, void* value)
{
    // The pointer must be the GraphNameCheck that kvws_run_graph_dialog put into user_value; the
    // cast cannot verify it.
    auto& check = *static_cast<GraphNameCheck*>(value);
    return kvws_check_name(*check.sheet, GetActiveWindow(), check.caption, std::string(name));
}

} // namespace

void kvws_read_graph_attrs(FnControlRecord& record)
{
    const BgrGraph* graph = fn_graph_of(record);
    // get_if gives null when the record holds another class's data, so a record that is not a
    // graph's, or has no graph yet, is left untouched.
    auto* data = std::get_if<FnGraphData>(&record.class_data);
    if (!graph || !data)
        return;
    // Only the values the source can name are taken.
    if (const int type = static_cast<int>(BGR_GETGRAPHTYPE(graph)); type >= 0 && type <= 16)
        data->type = static_cast<sys::grGraphType>(type);
    // The type and the legend are guarded separately: a legend of 5 leaves the old legend in place
    // while the type and the fields below are still taken.
    if (const int legend = static_cast<int>(BGR_GETLEGEND(graph)); legend >= 0 && legend <= 4)
        data->legend = static_cast<sys::grLegendType>(legend);
    data->border = BGR_GETBORDER(graph) != 0;
    data->depth = BGR_GETDEPTH(graph);
    data->elevation = BGR_GETELEVATION(graph);
    data->overlap_percent = BGR_GETOVERLAP(graph);
    data->perspective = BGR_GETPERSPECTIVE(graph);
    data->rotation = BGR_GETROTATION(graph);
    data->spacing = BGR_GETGAP(graph);
    data->shade_color = BGR_GETSHADECOLOR(graph);
    // The colours and the title go to the record itself, not to the graph data, because these
    // fields are common to controls.
    record.text_color = BGR_GETCOLOR(graph);
    record.back_color = BGR_GETBKCOLOR(graph);
    record.text = BGR_GETTITLE(graph);
    read_axis(graph, BgrAxisKind::series, data->series);
    read_axis(graph, BgrAxisKind::category, data->category);
    read_axis(graph, BgrAxisKind::value, data->values);
    // Each row pairs an engine text code with the member that receives it, and data->*text picks
    // that member in the loop.
    const std::pair<BgrTextCode, FnTextAttributes FnGraphData::*> texts[] = {
        {BgrTextCode::title, &FnGraphData::title_text}, {BgrTextCode::legend, &FnGraphData::legend_text}};
    for (const auto& [code, text] : texts)
        read_text(graph, code, data->*text);
    // An axis has two texts, its own and its label's. The first row reads series_axis into
    // data->series.text and series_label into data->series.label_text. In the loop below, values
    // is a text code and not the values axis.
    const std::tuple<FnAxisData FnGraphData::*, BgrTextCode, BgrTextCode> axes[] = {
        {&FnGraphData::series, BgrTextCode::series_axis, BgrTextCode::series_label},
        {&FnGraphData::category, BgrTextCode::category_axis, BgrTextCode::category_label},
        {&FnGraphData::values, BgrTextCode::value_axis, BgrTextCode::value_label}};
    for (const auto& [axis, values, label] : axes) {
        // The parentheses are needed: the dot binds tighter than ->*, so without them .text would
        // be looked up on the member pointer.
        read_text(graph, values, (data->*axis).text);
        read_text(graph, label, (data->*axis).label_text);
    }
}

void kvws_show_test_data(const FnControlRecord& record)
{
    // Only the graph changes here; the record is const and is not read back. Without a window the
    // data is still made, and just the repaint is left out.
    if (BgrGraph* graph = fn_graph_of(record)) {
        BGR_CREATETESTDATA(graph);
        if (record.window)
            InvalidateRect(record.window, nullptr, false);
    }
}

int kvws_run_graph_dialog(KvwsSheet& sheet, KvwsControl& control)
{
    const WaitCursor hourglass;
    sheet.styled_control = &control;
    BgrGraph* graph = fn_graph_of(*control.record);
    if (!graph) {
        kvws_sheet_message_box(sheet, sheet.main_window, "The graph of this control is not there to be styled.",
            MB_OK | MB_ICONEXCLAMATION);
        return IDOK;
    }
    // The caption starts as "Graph" and is extended for a user class, so the dialog's title and
    // the name check's messages agree.
    GraphNameCheck check{&sheet, "Graph"};
    if (control.is(kvws_user_class) && sheet.painter_context && !control.class_id.is_none()) {
        ObContext& objects = sheet.objects();
        check.caption = kvws_format("%s inherited from %s",
            {check.caption, OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, control.class_id))});
    }
    BgrDialogRequest request;
    // The name goes in as the current one and may come back changed; it is compared with
    // control.name after the dialog.
    request.name = control.name;
    request.graph = graph;
    request.caption = check.caption;
    request.environment = sheet.painter_context;
    // Two cases lock the name: a control inherited from an ancestor, and a sheet whose painted
    // object is a standard visual one.
    request.may_rename = !control.is(kvws_inherited) && !sheet.main_object.has(kvws_object_standard_visual);
    request.check_name = check_graph_name;
    // check stays on this stack frame until the dialog has returned, which keeps the bare pointer
    // valid.
    request.user_value = &check;
    const int answer = BGR_GRAPHDEFDLG(sheet.main_window, request);
    if (answer == bgr_dialog_failed)
        kvws_sheet_message_box(
            sheet, sheet.main_window, "The graph definition dialog could not be opened.", MB_OK | MB_ICONEXCLAMATION);
    if (answer != bgr_dialog_accepted)
        return IDOK;
    if (!request.name.empty() && request.name != control.name) {
        // A change of case alone is taken into control.name but does not rename the class. From
        // gr_1 to GR_1 only the control's name changes; from gr_1 to gr_sales the class is renamed
        // too. The comparison has to come before the assignment, which overwrites the old name.
        const bool renamed = !equals_ignoring_case(request.name, control.name);
        control.name = request.name;
        if (renamed && sheet.painter_context && !control.class_id.is_none())
            sys_rename_class(*sheet.painter_context, sheet.objects(), control.class_id, control.name);
    }
    sheet.modified = true;
    kvws_read_graph_attrs(*control.record);
    if (const HWND window = control.window()) {
        InvalidateRect(window, nullptr, false);
        UpdateWindow(window);
    }
    KVWS_UTILSELECTOBJECT(sheet, nullptr, false, true);
    return IDOK;
}

bool kvws_graph_command(KvwsSheet& sheet, int command)
{
    // Both ranges include their last command, so the overlap commands are 5270 to 5274 and the
    // spacing commands 5275 to 5278.
    const bool overlap = command >= kvws_graph_first_overlap && command <= kvws_graph_last_overlap;
    const bool spacing = command >= kvws_graph_first_spacing && command <= kvws_graph_last_spacing;
    if (!overlap && !spacing && command != kvws_graph_type && command != kvws_graph_3d_view)
        return false;
    const std::vector<KvwsControl*> graphs = selected_graphs(sheet);
    // The command is a graph command even with no graph selected, so it counts as handled and the
    // caller should not look further.
    if (graphs.empty())
        return true;
    if (command == kvws_graph_type) {
        choose_graph_type(sheet, graphs);
    } else if (command == kvws_graph_3d_view) {
        KvwsControl* current = sheet.edit.current_control;
        // The current control is used only if it is among the selected graphs; otherwise the first
        // of them is. The null test comes first so that nothing is dereferenced when there is no
        // current control.
        run_3d_view(sheet, current && std::ranges::find(graphs, current) != graphs.end() ? *current : *graphs.front());
    } else {
        sheet.modified = true;
        for (KvwsControl* control : graphs) {
            BgrGraph* graph = fn_graph_of(*control->record);
            // Overlap counts from 0 and spacing from one step, hence the + 1. Command 5272 gives
            // (5272 - 5270) * 25 = 50% overlap, and 5276 gives (5276 - 5275 + 1) * 50 = 100%
            // spacing.
            if (overlap)
                BGR_SETOVERLAP(graph, (command - kvws_graph_first_overlap) * kvws_graph_overlap_step);
            else
                BGR_SETGAP(graph, (command - kvws_graph_first_spacing + 1) * kvws_graph_spacing_step);
            show_graph_change(*control);
        }
    }
    if (sheet.selection.size() == 1)
        KVWS_UTILSELECTOBJECT(sheet, nullptr, false, true);
    return true;
}

} // namespace kv
