// The control's own messages: unpacking them for the operations that do the work.
#include "gf/data/interface.h"
#include "gf/data/operations.h"
#include "gf/definition/data.h"
#include "gf/window/control.h"
#include "gf/window/definition_services.h"
#include "gf/window/graph_object.h"
#include "gf/window/lifecycle.h"
#include "gf/window/ole_object.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace kv {
namespace {

using Answer = std::optional<LRESULT>;

// The answer when a needed argument is missing or pending text is not accepted. It is still an
// answer, so the message counts as handled, unlike a std::nullopt.
constexpr int refused = -1;

// Of these moves, ToRow takes its target from lParam and ToColumn from wParam; the others run with
// an argument of 0. A message listed here never reaches the three handlers below.
constexpr std::pair<GfMessage, GfMove> scroll_messages[] = {{GFM_SCROLL_TO_ROW, GfMove::ToRow},
    {GFM_SCROLL_NEXT_ROW, GfMove::NextRow}, {GFM_SCROLL_PRIOR_ROW, GfMove::PriorRow},
    {GFM_SCROLL_NEXT_PAGE, GfMove::NextPage}, {GFM_SCROLL_PRIOR_PAGE, GfMove::PriorPage},
    {GFM_SCROLL_CTRL_HOME, GfMove::ControlHome}, {GFM_SCROLL_HOME, GfMove::Home},
    {GFM_SCROLL_CTRL_END, GfMove::ControlEnd}, {GFM_SCROLL_END, GfMove::End}, {GFM_SCROLL_TO_COLUMN, GfMove::ToColumn}};

// A null parameter gives nothing, which stays distinct from an empty string. The view points into
// the sender's memory, so it must not be kept after the message is answered.
std::optional<std::string_view> text_of(LPARAM parameter)
{
    return parameter ? std::optional<std::string_view>(from_lparam<const char>(parameter)) : std::nullopt;
}

// The null test has to come first, because text_of() gives an empty optional for a null name and
// that must not be dereferenced.
GfObject* object_named(const GfInstance& instance, LPARAM name)
{
    return name ? gf_find_object(instance, *text_of(name)) : nullptr;
}

// Counted from one, with 0 for an empty buffer. The row offset of the current column's object is
// added: current_row 4 with an offset of 1 gives 6.
int32_t current_row_number(const GfInstance& instance)
{
    const GfObject* object = gf_current_column_object(instance);
    return instance.data->primary_count() == 0 ? 0 : instance.data->current_row + 1 + (object ? object->row_offset : 0);
}

// Answers 0 when there is no current column object, or when its column id is not in the table.
LRESULT current_column(const GfInstance& instance, bool by_name)
{
    const GfObject* object = gf_current_column_object(instance);
    if (!object || !instance.table.has_column(object->column_id))
        return 0;
    // By name, the answer is the address of the table's own string, good only as long as that
    // string is left alone.
    return by_name ? to_lparam(instance.table.column(object->column_id).name.c_str()) : object->column_id;
}

// Without a place for the result nothing is asked for at all. On refusal the caller's string keeps
// what it held.
int get_sql_select(GfInstance& instance, std::string* result)
{
    const GfText text = result ? gf_get_sql_select(instance) : std::nullopt;
    if (!text)
        return refused;
    *result = *text;
    return 0;
}

HWND child_of(const GfInstance& instance, const GfObject* object)
{
    if (!object)
        return {};
    // Any edit in progress will do, not just one in this column. A column asked for while nothing
    // is being edited goes on to the crosstab lookup like other objects.
    if (object->kind == GfObjectKind::Column && instance.view->editing)
        return gf_column_dropdown_window(instance, *object);
    return gf_crosstab_window(*object);
}

// Focus moves here only when the character was taken, but the Alt flag is cleared either way,
// after the search and the focus change.
bool take_accelerator(GfInstance& instance, WPARAM character)
{
    const bool taken = gf_search_accelerator(instance, character);
    if (taken && instance.window)
        SetFocus(instance.window);
    instance.view->alt_key_consumed = false;
    return taken;
}

// Keeps a drop-down Gridform from holding itself, however indirectly.
LRESULT match_name(const GfInstance& instance, LPARAM name)
{
    const GfWindowState& view = *instance.view;
    // The climb ends with 0 at the first window that is no drop-down or has no name, as nothing
    // further up can then be matched through it.
    if (!name || !view.has_style(GFS_DROPDOWN) || view.ddgf_name.empty())
        return 0;
    if (equals_ignoring_case(view.ddgf_name, *text_of(name)))
        return 1;
    // Each drop-down asks its parent in turn. For a drop-down "b" whose parent is a drop-down "a",
    // the name "A" fails on the first, goes up, and is answered with 1.
    return SendMessage(GetParent(instance.window), GFM_MATCH_NAME, 0, name);
}

// A coordinate of -1 stands for no offset, so (-1, 5) becomes (0, 5).
void set_indicator(GfInstance& instance, WPARAM kind, POINT offset)
{
    gf_set_row_focus_indicator(instance, kind, {offset.x == -1 ? 0 : offset.x, offset.y == -1 ? 0 : offset.y});
}

Answer on_rows_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Taken before the message is known. Where lParam carries a pointer this is a meaningless
    // truncation, and those cases must go on using lParam itself.
    const auto number = static_cast<int32_t>(lParam);
    switch (message) {
    case GFM_RETRIEVE:
        return gf_retrieve(instance, wParam != 0, from_lparam<const GfRetrievalArguments>(lParam));
    // lParam gives the first flag and wParam the second, the reverse of what GFM_RETRIEVE might
    // lead one to expect.
    case GFM_UPDATE:
        return gf_update_database(instance, lParam != 0, wParam != 0);
    case GFM_RESELECT_ROW:
        return gf_reselect_row(instance, number);
    case GFM_GET_SQL_SELECT:
        return get_sql_select(instance, from_lparam<std::string>(lParam));
    case GFM_SET_SQL_SELECT:
        return lParam ? gf_set_sql_select(instance, *text_of(lParam)) : refused;
    case GFM_SQL_RESERVED:
        return refused;
    // Only the session this instance holds is reset. A null or a different one changes nothing,
    // and the answer is 0 all the same.
    case GFM_RESET_TRANS:
        if (lParam && from_lparam<DbiSession>(lParam) == instance.data->trans_session)
            GFRESETTRANS(instance.window);
        return 0;
    case GFM_INSERT_ROW:
        return gf_insert_row(instance, number);
    case GFM_DELETE_ROW:
        return gf_delete_row(instance, number);
    case GFM_RESET:
        return gf_reset(instance);
    // A null text is passed on as nothing rather than as "", so the operation can tell the two
    // apart; GFM_SET_FILTER does the same.
    case GFM_SET_SORT:
        return gf_set_sort_spec(instance, text_of(lParam));
    case GFM_SORT:
        return gf_sort_rows(instance);
    case GFM_SET_FILTER:
        return gf_set_filter(instance, text_of(lParam));
    case GFM_FILTER:
        return gf_filter_rows(instance);
    case GFM_IMPORT:
        return gf_import_file(instance, from_lparam<const GfImportRequest>(lParam));
    // Here a null name does become an empty string, and the format is cut to 16 bits.
    case GFM_SAVE_ROWS_AS:
        return gf_save_rows_as(instance, text_of(lParam).value_or(""), static_cast<int16_t>(wParam));
    case GFM_ROW_COUNT:
        return instance.data->primary_count();
    case GFM_DELETED_COUNT:
        return std::ssize(instance.data->rows->deleted);
    case GFM_FILTERED_COUNT:
        return std::ssize(instance.data->rows->filtered);
    case GFM_MODIFIED_COUNT:
        return gf_modified_count(instance);
    case GFM_SELECT_ROW:
        return gf_select_row(instance, wParam != 0, number);
    case GFM_GET_SELECTED_ROW:
        return gf_get_selected_row(instance, number);
    case GFM_IS_SELECTED:
        return gf_is_selected(instance, number);
    default:
        return std::nullopt;
    }
}

Answer on_cell_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const GfWindowState& view = *instance.view;
    switch (message) {
    case GFM_GET_ROW:
        return current_row_number(instance);
    case GFM_GET_COLUMN:
        return current_column(instance, wParam != 0);
    case GFM_GET_CLICKED_ROW:
        return view.clicked_row;
    case GFM_GET_CLICKED_COLUMN:
        return view.clicked_object ? view.clicked_object->column_id : 0;
    // With no edit in progress there is nothing to accept, which counts as success;
    // gf_accept_text() is called only while editing.
    case GFM_ACCEPT_TEXT:
        return !view.editing || gf_accept_text(instance) ? 1 : refused;
    case GFM_RESTORE_EDIT_TEXT:
        if (view.editing)
            gf_restore_edit_text(instance);
        return 0;
    case GFM_CLOSE_DROPDOWN:
        if (view.editing)
            gf_close_dropdown(instance);
        return 0;
    case GFM_GET_EDIT_WINDOW:
        return view.editor.value;
    case GFM_SET_TAB_ORDER:
        return gf_set_tab_order(instance, static_cast<int16_t>(wParam), static_cast<int16_t>(lParam));
    case GFM_GET_TAB_COLUMN_COUNT:
        return view.tab_stop_count;
    case GFM_GET_SYSKEY:
        return view.syskey;
    case GFM_ACCELERATOR:
        return take_accelerator(instance, wParam);
    case GFM_MATCH_NAME:
        return match_name(instance, lParam);
    default:
        return std::nullopt;
    }
}

Answer on_presentation_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The runtime is prepared before the view is updated, since the view is worked out from the
    // instance.
    case GFM_REINIT:
        gf_prepare_runtime(instance);
        gf_update_view(instance);
        return 0;
    // A null request prints with the defaults of GfPrintRequest.
    case GFM_PRINT:
        return gf_print(instance, lParam ? *from_lparam<const GfPrintRequest>(lParam) : GfPrintRequest{});
    case GFM_CANCEL_PRINT:
        return gf_cancel_print(instance);
    case GFM_GET_BORDER_STYLE:
        return gf_get_border_style(instance, static_cast<int16_t>(wParam));
    case GFM_SET_BORDER_STYLE:
        return gf_set_border_style(instance, static_cast<int16_t>(wParam), static_cast<int16_t>(lParam));
    case GFM_SET_ROW_FOCUS_INDICATOR:
        set_indicator(instance, wParam, MAKEPOINT(lParam));
        return 1;
    case GFM_OLE_SAVE_ITEM:
        gf_save_ole_item(instance, lParam);
        return 0;
    // An unknown name and an object without a graph both give 0.
    case GFM_GET_GRAPH: {
        GfObject* object = object_named(instance, lParam);
        return object && object->graph ? to_lparam(gf_object_graph(instance, *object)) : 0;
    }
    case GFM_GET_CHILD:
        return child_of(instance, object_named(instance, lParam)).value;
    default:
        return std::nullopt;
    }
}

} // namespace

// Nothing is returned when neither the scroll table nor a handler knows the message, which leaves
// it to the caller.
std::optional<LRESULT> gf_on_private_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam)
{
    for (const auto& [scroll_message, move] : scroll_messages) {
        if (message != scroll_message)
            continue;
        const auto argument = move == GfMove::ToColumn ? static_cast<int32_t>(wParam)
            : move == GfMove::ToRow                    ? static_cast<int32_t>(lParam)
                                                       : 0;
        gf_scroll(instance, move, argument);
        // The first visible row after the move, counted from one. With no rows, first_visible_row
        // is -1 and the answer is 0.
        return instance.data->first_visible_row + 1;
    }
    for (const auto handler : {on_rows_message, on_cell_message, on_presentation_message}) {
        // This tests whether there is an answer, not its value, so an answer of 0 also ends the
        // search.
        if (const Answer answer = handler(instance, message, wParam, lParam))
            return answer;
    }
    return std::nullopt;
}

} // namespace kv
