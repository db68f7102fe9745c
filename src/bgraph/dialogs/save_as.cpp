// Saving a graph's data as a table with a row for each item that is not null.
#include "bgraph/dialogs/controls.h"
#include "bgraph/graph_data.h"
#include "bgraph/graph_kit.h"
#include "bgraph/model/graph_record.h"
#include "platform/user/dialog_template.h"
#include "shared/row_writer.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int save_cancelled = 1;
constexpr int number_width = 32;
constexpr std::string_view request_property = "BGRSAVEREQUEST";

struct BgrSaveRequest {
    std::string file_name;
    RowFormat format;
    bool headers;
};

LRESULT bgr_save_dialog_hook(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const LPARAM request = from_lparam<OPENFILENAME>(lParam)->lCustData;
        SetProp(dialog, request_property, request);
        CheckDlgButton(dialog, bgr_control::headers, from_lparam<BgrSaveRequest>(request)->headers);
        return true;
    }
    if (message == WM_COMMAND && wParam == bgr_control::headers)
        from_lparam<BgrSaveRequest>(GetProp(dialog, request_property))->headers = IsDlgButtonChecked(dialog, wParam);
    return false;
}

bool bgr_save_dialog(HWND owner, BgrSaveRequest& request)
{
    const DialogTemplate dialog{
        "Save Graph As", file_dialog::layout("File &Name:", {dlg::check(bgr_control::headers, "Heade&rs")}, {})};
    OPENFILENAME choice{.hwndOwner = owner,
        // In the order of RowFormat.
        .lpstrFilter = {{"Excel Spreadsheet", "*.xls"}, {"Text", "*.txt"}, {"CSV", "*.csv"}, {"SYLK", "*.slk"},
            {"WKS", "*.wks"}, {"WK1", "*.wk1"}, {"DIF", "*.dif"}, {"dBase 2", "*.dbf"}, {"dBase 3", "*.dbf"},
            {"SQL", "*.sql"}},
        .nFilterIndex = static_cast<int>(RowFormat::text),
        .lpstrTitle = "Save Graph Data As",
        .Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST
            | OFN_NOREADONLYRETURN,
        .lCustData = to_lparam(&request),
        .lpfnHook = bgr_save_dialog_hook,
        .lpTemplate = &dialog};
    const BgrControlKit* kit = bgr_control_kit();
    if (!kit || !kit->get_save_file_name(choice))
        return false;
    request.file_name = choice.lpstrFile;
    request.format = static_cast<RowFormat>(choice.nFilterIndex);
    return true;
}

std::string category_text(const BgrGraph& graph, int position)
{
    return graph.categories.label(position).value_or(std::to_string(position));
}

bool declare_columns(const BgrGraph& graph, RowWriter& writer)
{
    std::size_t longest_name = 0;
    for (const BgrSeries& series : graph.series)
        longest_name = std::max(longest_name, series.name.value_or("").size());
    std::size_t longest_category = 0;
    for (int position = 1, slots = graph.category_slots(); position <= slots; ++position)
        longest_category = std::max(longest_category, category_text(graph, position).size());

    const auto declare = [&](BgrAxisKind kind, std::size_t longest) {
        const BgrAxis& axis = graph.axis(kind);
        if (graph.is_numeric(axis))
            return writer.column(axis.label.text, number_width, RowColumnType::number);
        return writer.column(axis.label.text, static_cast<int>(longest) + 1, RowColumnType::string);
    };
    return declare(BgrAxisKind::series, longest_name) && declare(BgrAxisKind::category, longest_category)
        && declare(BgrAxisKind::value, 0);
}

bool write_series(const BgrGraph& graph, const BgrSeries& series, RowWriter& writer)
{
    const std::string name = series.name.value_or("");
    for (int position = 1; position <= series.item_count(); ++position) {
        const auto value = series.value_at(position);
        if (!value)
            continue;
        const std::string category = category_text(graph, position);
        const RowValue x = graph.family == BgrFamily::scatter ? RowValue(series.x_at(position)) : RowValue(category);
        if (!writer.value(name) || !writer.value(x) || !writer.value(*value))
            return false;
    }
    return true;
}

RowFormat format_in(uint32_t options)
{
    const int code = HIWORD(options);
    return code <= static_cast<int>(RowFormat::clipboard) ? static_cast<RowFormat>(code) : RowFormat::excel;
}

} // namespace

int BGR_SAVEAS(BgrGraph* graph, std::string_view file_name, uint32_t options)
{
    BgrSaveRequest request{std::string(file_name), format_in(options), (options & bgr_save_headers) != 0};
    if (file_name.empty() && request.format != RowFormat::clipboard && !bgr_save_dialog(graph->window, request))
        return save_cancelled;
    const auto writer = open_row_writer(request.format, request.file_name, {.headers = request.headers});
    const auto write = [&](const BgrSeries& series) { return write_series(*graph, series, *writer); };
    const bool written = declare_columns(*graph, *writer) && std::ranges::all_of(graph->series, write);
    return written && writer->close() ? bgr_done : bgr_refused;
}

} // namespace kv
