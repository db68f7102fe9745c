/*
 * Edits the data and the type of a graph object, and translates between the stored type codes and
 * the types of the graph library. dav_graph_data_dialog runs GraphDataDialog, which works on its
 * own copies of the expressions and the row range and replaces them once all the expressions
 * check. dav_graph_type_dialog opens the gallery on a temporary graph and stores the choice in the
 * "graphtype" attribute. Both look the object up again after their dialog and only then write to
 * it and set the modified flags.
 */
#include "painters/gridform/objects/graph_objects.h"

#include "bgraph/graph.h"
#include "bgraph/graph_axes.h"
#include "bgraph/graph_data.h"
#include "bgraph/graph_dialogs.h"
#include "painters/gridform/expression_checks.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <charconv>
#include <fmt/core.h>

namespace kv {
namespace {

using Type = BgrGraphType;
// The place in this table plus 1 is the code kept in "graphtype": bar is 2, pie is 13, pie_3d is
// 17. Reordering or inserting entries would change what existing codes mean.
constexpr Type types_by_code[] = {Type::area, Type::bar, Type::bar_3d, Type::solid_bar, Type::stacked_bar,
    Type::stacked_solid_bar, Type::column, Type::column_3d, Type::solid_column, Type::stacked_column,
    Type::stacked_solid_column, Type::line, Type::pie, Type::scatter, Type::area_3d, Type::line_3d, Type::pie_3d};

enum Control {
    id_help = 110,
    id_series = 111,
    id_category = 112,
    id_values = 113,
    id_rows = 114,
    id_sample = 115,
    id_has_series = 116,
    id_category_label = 117,
    id_values_label = 118,
};

constexpr std::string_view help_keyword = "report graph data";
// Names the window property that leads paint_sample back to its dialog.
constexpr std::string_view sample_property = "GRFDILOG";
constexpr int sample_without_series = 0, sample_with_series = 1;

// A placeholder name, "3=emp_id", is shown as "#3 /* emp_id */".
std::string shown_column(std::string_view name)
{
    if (name.empty() || name[0] < '0' || name[0] > '9')
        return std::string(name);
    // A number without "=" has no name to show: "3" becomes "#3".
    const std::size_t equals = name.find('=');
    if (equals == std::string_view::npos)
        return "#" + std::string(name);
    return fmt::format("#{} /* {} */", name.substr(0, equals), name.substr(equals + 1));
}

// Decides which aggregate the value box offers for a column, sum or count.
bool is_numeric(const DavTableColumn& column)
{
    constexpr std::uint8_t number = 2, decimal = 10;
    return column.type == number || column.type == decimal;
}

// The expressions of a list, split at the commas that stand outside quotes and parentheses.
std::vector<std::string> list_items(std::string_view text)
{
    // The text "sum(a, b), 'x,y'" gives two items, "sum(a, b)" and " 'x,y'": the first comma is
    // inside parentheses, the last inside quotes. Quotes and blanks stay in the items.
    std::vector<std::string> items;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (const char c : text) {
        if (quote) {
            // Only the character that opened the quote closes it, so an apostrophe within double
            // quotes is plain text.
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // The exchange moves the finished item out and leaves an empty string for the next;
            // the continue drops the comma itself.
            items.push_back(std::exchange(current, {}));
            continue;
        }
        current += c;
    }
    // The last item has no comma behind it. An empty text therefore gives one empty item, which
    // passes() skips.
    items.push_back(current);
    return items;
}

// The caller reads the public members after run() returns 1. The model and the environment are
// held by reference and must outlive the dialog. An own graph is the one that makes up a
// graph-style gridform, and its row range cannot be chosen.
class GraphDataDialog final : public PainterDialog {
public:
    GraphDataDialog(
        const DavGridformModel& model, const DavDesignObject& object, const DavDialogEnvironment& where, bool own_graph)
        : series(object.graph.series)
        , category(object.graph.category)
        , values(object.graph.values)
        , range(object.graph.range)
        , model_(model)
        , type_(dav_graph_type(object.graph))
        , where_(where)
        , own_graph_(own_graph)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem fields = grid({
            {check(id_has_series, "&Series:"), combo(id_series).width(34).lines(8)},
            {label("&Category:").named(id_category_label), combo(id_category).width(34).lines(8)},
            {label("&Value:").named(id_values_label), combo(id_values).width(34).lines(8)},
            {label("&Rows:"), drop_list(id_rows).width(16).lines(6)},
        });
        const DialogItem sample = control(id_sample, "static").pixels(220, 150).fixed();
        return {"Graph Data", with_buttons(row({fields, sample}), {ok(), cancel(), button(id_help, "&Help")})};
    }

    // These start as the object's values and change only in on_ok, after all three fields have
    // passed.
    std::string series, category, values;
    // 0 stands for all rows, a positive number for that group, and a negative one for the page.
    std::int16_t range;

private:
    void on_init() override
    {
        for (const int id : {id_series, id_category, id_values})
            for (const DavTableColumn& column : model_.table.columns)
                add(id, shown_column(column.name));
        // The value box also offers an aggregate for each column: a numeric salary adds
        // "sum(salary for graph)", a column of another type "count(... for graph)".
        for (const DavTableColumn& column : model_.table.columns)
            add(id_values,
                fmt::format("{}({} for graph)", is_numeric(column) ? "sum" : "count", shown_column(column.name)));
        set_text(id_series, series);
        set_text(id_category, category);
        set_text(id_values, values);
        // No flag is stored for the series; an empty expression means that there is none.
        set_checked(id_has_series, !series.empty());
        enable(id_series, !series.empty());
        // The order makes the list index equal to the range for all rows and for groups, with Page
        // last. With two groups: All 0, Group 1 at 1, Group 2 at 2, Page 3. on_ok relies on this
        // order.
        add(id_rows, "All");
        for (std::size_t level = 1; level <= model_.table.groups.size(); ++level)
            add(id_rows, fmt::format("Group {}", level));
        add(id_rows, "Page");
        const int count = static_cast<int>(SendDlgItemMessage(window(), id_rows, CB_GETCOUNT));
        // With two groups the count is 4: range -1 selects entry 3, range 2 selects Group 2. A
        // range past the end is held at the last entry.
        SendDlgItemMessage(window(), id_rows, CB_SETCURSEL, range < 0 ? count - 1 : std::min<int>(range, count - 1));
        enable(id_rows, !own_graph_);
        if (type_ == BgrGraphType::scatter) {
            set_text(id_category_label, "&x:");
            set_text(id_values_label, "&y:");
        }
        const RECT place = GetClientRect(item(id_sample));
        sample_.reset(BGR_CREATEGRAPH(item(id_sample), place.right, place.bottom));
        // Without a sample graph the dialog still works; make_sample then returns at once.
        if (sample_) {
            BGR_SETGRAPHTYPE(sample_.get(), type_);
            BGR_SETAXISLABEL(sample_.get(), BgrAxisKind::series, "Series");
            BGR_SETAXISLABEL(sample_.get(), BgrAxisKind::category, type_ == BgrGraphType::scatter ? "x" : "Category");
            BGR_SETAXISLABEL(sample_.get(), BgrAxisKind::value, type_ == BgrGraphType::scatter ? "y" : "Value");
        }
        // The property is set before the control is subclassed, because paint_sample finds the
        // dialog through it from its first message on.
        SetProp(item(id_sample), sample_property, reinterpret_cast<LPARAM>(this));
        sample_procedure_ = subclass_window(item(id_sample), paint_sample);
        make_sample();
    }

    // The sample takes the static control's place and paints itself there.
    static LRESULT paint_sample(HWND control, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        // A window procedure has no object of its own, so the dialog comes from the property. Only
        // painting is taken over; other messages go on to the static control's former procedure.
        auto* self = reinterpret_cast<GraphDataDialog*>(GetProp(control, sample_property));
        if (!self)
            return DefWindowProc(control, message, wParam, lParam);
        if (message != WM_PAINT)
            return CallWindowProc(self->sample_procedure_, control, message, wParam, lParam);
        const RECT area = GetClientRect(control);
        // The temporary PaintDC lasts until BGR_SHOWGRAPH has returned, so the drawing is done
        // within its lifetime.
        if (self->sample_)
            BGR_SHOWGRAPH(self->sample_.get(), PaintDC(control), 0, 0, area.right, area.bottom);
        return 0;
    }

    void add(int id, const std::string& text)
    {
        SendDlgItemMessage(window(), id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    void make_sample()
    {
        if (!sample_)
            return;
        // The data is made anew from the check box, so the sample shows at once how the graph
        // looks with or without a series.
        BGR_CREATESAMPLEDATA(sample_.get(), checked(id_has_series) ? sample_with_series : sample_without_series);
        draw_sample();
    }

    // Passing false leaves the background unerased, so the old picture stays until the new one is
    // painted over it, without a flicker.
    void draw_sample() { InvalidateRect(item(id_sample), nullptr, false); }

    void on_command(int id, int) override
    {
        if (id == id_has_series) {
            // Unchecking the box empties the field, and that is how on_ok comes to store no
            // series. Checking it again enables an empty field; the former text does not return.
            const bool on = checked(id_has_series);
            enable(id_series, on);
            if (!on)
                set_text(id_series, "");
            make_sample();
        } else if (id == id_help) {
            dav_help_for_dialog(where_.environment, window(), help_keyword);
        }
    }

    // Checks each expression of a field separately, since a field may hold several with commas
    // between them. Blank items are skipped, so an empty field passes. The first error is shown
    // and the focus returns to its field.
    bool passes(int id)
    {
        const std::string text = text_of(id);
        for (const std::string& expression : list_items(text)) {
            if (expression.find_first_not_of(' ') == std::string::npos)
                continue;
            const DavCheckedExpression checked = dav_verify_expression(
                model_.table, expression, DavExpressionKind::compute, static_cast<int>(model_.table.groups.size()));
            if (!checked.ok) {
                MessageBox(window(), checked.error, where_.caption, MB_ICONSTOP);
                SetFocus(item(id));
                return false;
            }
        }
        return true;
    }

    bool on_ok() override
    {
        // The checks stop at the first field that fails, so the user sees one message at a time
        // and the members keep their old values.
        if (!passes(id_series) || !passes(id_category) || !passes(id_values))
            return false;
        series = text_of(id_series);
        category = text_of(id_category);
        values = text_of(id_values);
        const int chosen = static_cast<int>(SendDlgItemMessage(window(), id_rows, CB_GETCURSEL));
        const int count = static_cast<int>(SendDlgItemMessage(window(), id_rows, CB_GETCOUNT));
        // The reverse of the selection in on_init. With two groups, entry 3 is the last and gives
        // -1, entry 2 gives 2, and no selection gives 0, all rows.
        range = static_cast<std::int16_t>(chosen < 0 ? 0 : chosen == count - 1 ? -1 : chosen);
        return true;
    }

    const DavGridformModel& model_;
    BgrGraphType type_;
    const DavDialogEnvironment& where_;
    bool own_graph_;
    BgrGraphPtr sample_;
    // The static control's procedure from before the subclassing, to which paint_sample passes
    // what it does not handle.
    WNDPROC sample_procedure_ = nullptr;
};

} // namespace

// A code outside 1 to 17 gives bar instead of reading past the table.
BgrGraphType dav_graph_type_of_code(int code)
{
    return code >= 1 && code <= static_cast<int>(std::size(types_by_code)) ? types_by_code[code - 1] : Type::bar;
}

// The reverse lookup: Type::column stands at index 6 and gives 7. A type missing from the table
// gives 2, the code of bar.
int dav_graph_code_of_type(BgrGraphType type)
{
    const auto found = std::ranges::find(types_by_code, type);
    return found == std::end(types_by_code) ? 2 : static_cast<int>(found - std::begin(types_by_code)) + 1;
}

std::optional<std::string> dav_graph_attribute(const DavGraphPart& graph, std::string_view name)
{
    const auto found = std::ranges::find(graph.attributes, name, &std::pair<std::string, std::string>::first);
    return found == graph.attributes.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Replaces the value of the first attribute with this name or appends a new one, so setting a name
// twice adds no second entry. The comparison is exact, including case.
void dav_set_graph_attribute(DavGraphPart& graph, std::string_view name, std::string value)
{
    const auto found = std::ranges::find(graph.attributes, name, &std::pair<std::string, std::string>::first);
    if (found != graph.attributes.end())
        found->second = std::move(value);
    else
        graph.attributes.emplace_back(std::string(name), std::move(value));
}

BgrGraphType dav_graph_type(const DavGraphPart& graph)
{
    const std::string text = dav_graph_attribute(graph, "graphtype").value_or("2");
    int code = 2;
    // from_chars leaves code alone when the text does not begin with a number, so "abc" stays 2,
    // bar, as does a missing attribute. "13" gives pie, and an unknown number such as "99" ends as
    // bar too.
    std::from_chars(text.data(), text.data() + text.size(), code);
    return dav_graph_type_of_code(code);
}

// The result points into model.objects and holds only until that list changes.
const DavDesignObject* dav_style_graph(const DavGridformModel& model)
{
    if (model.processing != DavProcessing::graph)
        return nullptr;
    const auto graph = std::ranges::find(model.objects, DavObjectKind::Graph, &DavDesignObject::kind);
    return graph == model.objects.end() ? nullptr : &*graph;
}

int dav_graph_data_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where)
{
    DavDesignObject* object = model.find(object_id);
    if (!object || object->kind != DavObjectKind::Graph)
        return 0;
    // Compares addresses, so it is settled before the dialog runs and kept as a plain bool.
    const bool own_graph = dav_style_graph(model) == object;
    GraphDataDialog dialog(model, *object, where, own_graph);
    if (dialog.run(GraphDataDialog::layout(), where.owner) != 1)
        return 0;
    // The earlier pointer is not trusted across the dialog: the object is found again by its id,
    // and if it is gone nothing is written.
    object = model.find(object_id);
    if (!object)
        return 0;
    object->graph.series = dialog.series;
    object->graph.category = dialog.category;
    object->graph.values = dialog.values;
    // The graph of a graph-style gridform covers all rows, whatever range it had before.
    object->graph.range = own_graph ? 0 : dialog.range;
    object->modified = model.modified = true;
    return 1;
}

int dav_graph_type_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where)
{
    DavDesignObject* object = model.find(object_id);
    if (!object || object->kind != DavObjectKind::Graph)
        return 0;
    // A scratch graph that carries the type into the gallery and back out. The model's object is
    // not handed to the gallery, so cancelling needs no undo.
    const BgrGraphPtr graph(BGR_CREATEGRAPH({}, 100, 100));
    if (!graph)
        return 0;
    const BgrGraphType before = dav_graph_type(object->graph);
    BGR_SETGRAPHTYPE(graph.get(), before);
    BgrDialogRequest request;
    request.graph = graph.get();
    request.environment = const_cast<SysPainterContext*>(where.environment);
    const int answer = BGR_GRAPHGALLERYDLG(where.owner, request);
    // A failure to open is reported, while a cancel is silent; both give 0.
    if (answer == bgr_dialog_failed)
        MessageBox(where.owner, "The graph dialog could not be opened.", where.caption, MB_ICONSTOP);
    if (answer != bgr_dialog_accepted)
        return 0;
    const BgrGraphType chosen = BGR_GETGRAPHTYPE(graph.get());
    object = model.find(object_id);
    // Accepting the type the graph already has counts as no change, so the model is not marked
    // modified.
    if (!object || chosen == before)
        return 0;
    // The attribute holds the code as decimal text, the form dav_graph_type reads back: choosing
    // pie stores "13".
    dav_set_graph_attribute(object->graph, "graphtype", std::to_string(dav_graph_code_of_type(chosen)));
    object->modified = model.modified = true;
    return 1;
}

} // namespace kv
