// The dialog that asks for criteria before a retrieve: a grid in query mode, with the same columns as the Gridform
// and an object for each of those that ask for criteria.
#include "gf/data/connection.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/definition/services.h"
#include "gf/window/criteria.h"
#include "gf/window/editors.h"
#include "gf/window/query_mode.h"
#include "gf/window/query_state.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// The three label ids must stay consecutive and in this order, because on_init works out each
// label's line from its distance to the first.
enum : int { id_placeholder = 110, id_gridform, id_help, id_column_label, id_criteria_label, id_or_label };

constexpr std::string_view criteria_required =
    "One or more values for '{}' must be provided.  Only equality (=) is allowed.";

// In pixels.
constexpr int line_height = 20;
constexpr int column_width = 150;
// Room for three columns, 3 * 150 + 32 = 482 wide, and nine lines, 180 high. Further columns are
// reached by scrolling.
constexpr SIZE grid_size{3 * column_width + 32, 9 * line_height};

constexpr std::string_view text_font = R"(font.face="MS Sans Serif" font.height="-8" background.mode="1")";
constexpr std::string_view drop_down_marker =
    "text=\"\xF2\" font.face=\"Wingdings\" font.charset=\"2\" alignment=\"1\"";

// The hidden static control reserves the grid's place in pixels. The grid itself is created in
// on_init, at the rectangle that the static control ends up with.
DialogTemplate criteria_template()
{
    using namespace dlg;
    const DialogItem labels = column({label("Column:").named(id_column_label),
        label("Criteria:").named(id_criteria_label), label("Or:").named(id_or_label), space()});
    return {"Specify Retrieval Criteria",
        with_buttons(row({labels, control(id_placeholder, "static").pixels(grid_size.cx, grid_size.cy).hidden()}),
            {ok(), cancel(), button(id_help, "&Help")})};
}

std::string heading_of(const GfColumn& column)
{
    // A column without a name is headed by its database name.
    return SHR_STR_MAKE_LABEL(column.name.empty() ? column.db_name.value_or("") : column.name);
}

// Whatever offers a choice in the Gridform is a drop-down here, and everything takes free text.
GfEditStyle criteria_style(const GfColumn& column)
{
    const GfEditStyle own = column.object ? column.object->edit_style : GfEditStyle{};
    // An edit mask does not count as a choice, and a plain edit does when it has a code table.
    const bool offers_choice = own.kind != GfEditKind::EditMask && (own.kind != GfEditKind::Edit || own.code_table);
    if (!offers_choice || column.object->criteria_override_edit)
        return {.auto_hscroll = true};
    GfEditStyle style{.kind = GfEditKind::DropDownList, .vscroll_bar = true};
    // A drop-down Gridform keeps its own style, since that describes its list. Other choices get a
    // plain drop-down list, filled from the code table that make_criteria_grid copies.
    if (own.kind == GfEditKind::DropDownGridform)
        style = own;
    // These are set after the style was copied, so that they override what it brought along.
    // Typing must be possible for a criterion such as ">= 5", the cell may stay empty, and the
    // case of what is typed is left alone.
    style.allow_edit = style.auto_hscroll = true;
    style.use_as_border = style.show_list = style.required = false;
    style.letter_case = GfCase::Any;
    return style;
}

bool is_required(const GfColumn& column)
{
    return column.object && column.object->criteria_required;
}

std::string objects_source(const GfColumn& column, int number, int x)
{
    // Two pixels stay free on either side: a column at 150 gets an object at 152 that is 146 wide.
    const std::string place = fmt::format(R"(x="{}" y="3" width="{}" height="15")", x + 2, column_width - 4);
    std::string source = fmt::format("column(band=detail id={0} tabsequence={0} {1} {2})\n", number, place, text_font);
    // The underline of a heading marks a column that must get a criterion; the bool is written as
    // 1 or 0. A heading may contain quotes, so it is quoted for the source.
    source += fmt::format("text(band=header text={} {} {} font.underline=\"{:d}\")\n",
        gf_tilde_quoted(heading_of(column)), place, text_font, is_required(column));
    if (criteria_style(column).kind != GfEditKind::Edit) {
        source +=
            fmt::format("text(band=header {} {} font.height=\"-8\" background.mode=\"1\")\n", drop_down_marker, place);
    }
    return source;
}

GfHandle make_criteria_grid(const GfInstance& owner)
{
    std::string columns;
    std::string objects;
    int x = 0;
    for (int number = 1; number <= owner.table.last_column(); ++number) {
        const GfColumn& column = owner.table.column(number);
        // Every column of the owner gets one here, shown or not, so that a column number means the
        // same in both. The type is a placeholder until the grid is compiled.
        columns += fmt::format("column=(type=char(1) name=column_{0} dbname=\"column_{0}\") ", number);
        // The exchange hands over the current x and moves on by one width, so columns without an
        // object leave no gap: the first two shown stand at 0 and 150.
        if (column.criteria_dialog && column.db_name && !column.destroyed)
            objects += objects_source(column, number, std::exchange(x, x + column_width));
    }
    const GfHandle grid = GFCOMPILE(fmt::format("release 3;\ngridform(units=1 processing=1)\nheader(height={0})\n"
                                                "detail(height={0})\ntable({1})\n{2}",
                                        line_height, columns, objects),
        nullptr, owner.owner_context);
    // The caller takes a null grid as a reason to go on without asking.
    if (!grid)
        return nullptr;
    grid->library_list = owner.library_list;
    grid->message_title = owner.message_title;
    for (int number = 1; number <= owner.table.last_column(); ++number) {
        const GfColumn& original = owner.table.column(number);
        GfColumn& column = grid->table.column(number);
        // The real type replaces the placeholder, as it decides whether a criterion must be a
        // number. The database name replaces column_1 and the like.
        column.type = original.type;
        column.decimals = original.decimals;
        column.db_name = original.db_name;
        column.code_hash = original.code_hash;
        // Columns that do not ask for criteria were given no object in the source.
        if (column.object) {
            column.object->edit_style = criteria_style(original);
            column.object->criteria_required = is_required(original);
        }
    }
    return grid;
}

class CriteriaDialog : public DialogHandler {
public:
    CriteriaDialog(GfInstance& owner, GfHandle grid, std::string_view sql)
        : owner_(owner)
        , grid_(std::move(grid))
        , sql_(sql)
    {
    }

    // The statement as it was passed in, until take_criteria has succeeded.
    const std::string& sql() const { return sql_; }

private:
    void on_init() override
    {
        // Without a help file the button would have nothing to open.
        show_dialog_item(window(), id_help, owner_.help.file.has_value());
        const RECT place = window_rect_in_parent(item(id_placeholder));
        for (const int id : {id_column_label, id_criteria_label, id_or_label}) {
            const RECT label = window_rect_in_parent(item(id));
            // Each label is centred on its grid line, one pixel lower. For the third label, 16
            // high, that is 2 * 20 + 2 + 1 = 43 below the grid's top.
            const int top = place.top + (id - id_column_label) * line_height + (line_height - label.height()) / 2 + 1;
            MoveWindow(item(id), label.left, top, label.width(), label.height());
        }
        constexpr uint32_t style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL;
        const HWND grid = GFCREATEWINDOW("", style, place, window(), id_gridform, grid_);
        GFSETTRANS(grid, gf_session_to_lend(owner_));
        gf_guarded(grid, [this](GfInstance& instance) {
            // The remembered rows are parked before query mode is turned on, so that the mode can
            // open with them. The copy lets the user edit without touching the owner's.
            gf_query_state(instance).parked.rows = copy_of(gf_query_state(owner_).dialog_rows);
            return static_cast<int>(gf_toggle_query_mode(instance, true));
        });
        SetFocus(grid);
    }

    // A cancelled dialog must leave the remembered criteria as they were.
    static std::shared_ptr<GfRowStore> copy_of(const std::shared_ptr<GfRowStore>& store)
    {
        if (!store)
            return nullptr;
        // The new store makes its own rows and the items are put in one by one, so no row is
        // shared with the source. Nothing but the primary rows is copied.
        const auto copy = std::make_shared<GfRowStore>();
        for (const GfRow& row : store->primary) {
            GfRow& copied = copy->primary.emplace_back(copy->make_row(row.column_count()));
            for (int column = 1; column <= row.column_count(); ++column)
                copied.put(column, row.item(column));
        }
        return copy;
    }

    void on_command(int id, int code) override
    {
        if (id == id_help)
            gf_show_help(owner_, owner_.help.retrieve_criteria);
        // The grid reports tabbing past its ends, and the focus then moves on to OK, or backwards
        // to Cancel.
        if (id == id_gridform && (code == GFN_TABOUT || code == GFN_BACKTABOUT))
            focus_dialog_item(window(), code == GFN_TABOUT ? IDOK : IDCANCEL);
        if (id == id_gridform && code == GFN_PROCESSENTER) {
            // Posted and not sent: the grid is still inside its key handling, and closing the
            // dialog here would destroy its window during that call. The answer of 1 goes to the
            // notification being handled.
            PostMessage(window(), WM_COMMAND, IDOK);
            GFSETRC(grid_->window, 1);
        }
    }

    bool on_ok() override
    {
        // Only a positive result closes the dialog, so a failure inside the guarded call keeps it
        // open like a refused criterion.
        return gf_guarded(grid_->window, [this](GfInstance& grid) { return static_cast<int>(take_criteria(grid)); })
            > 0;
    }

    bool take_criteria(GfInstance& grid)
    {
        // Text still in the editor is not yet in the rows that are checked and read below. If it
        // is refused, the user is sent back to it.
        if (!gf_accept_text(grid)) {
            gf_focus_editor(grid);
            return false;
        }
        if (const int missing = gf_find_required_criteria(grid, 1)) {
            // The heading comes from the owner's column of the same number, as the grid's own
            // columns have made-up names.
            gf_message_box(grid, fmt::format(criteria_required, heading_of(owner_.table.column(missing))),
                MB_OK | MB_ICONEXCLAMATION);
            gf_scroll(grid, GfMove::ToRow, 1);
            gf_scroll(grid, GfMove::ToColumn, missing);
            SetFocus(grid.window);
            return false;
        }
        // Reached after both checks have passed, so a refused attempt changes neither the
        // statement nor the remembered criteria.
        sql_ = gf_apply_query_where(grid, sql_);
        gf_query_state(owner_).dialog_rows = copy_of(grid.data->rows);
        return true;
    }

    GfInstance& owner_;
    GfHandle grid_;
    std::string sql_;
};

} // namespace

// Without a window or a grid the statement comes back unchanged and the retrieve can go on. After
// OK it comes back with the criteria applied, and after Cancel the result is null, which differs
// from an empty statement.
GfText gf_criteria_dialog(GfInstance& instance, std::string_view sql)
{
    const GfHandle grid = instance.window ? make_criteria_grid(instance) : nullptr;
    if (!grid)
        return std::string(sql);
    CriteriaDialog dialog(instance, grid, sql);
    const ShownWaitCursor wait;
    const bool confirmed = dialog.run(criteria_template(), gf_get_top_window(instance.window, true)) > 0;
    // The dialog runs its own message loop, during which the Gridform may have been destroyed.
    // This must be checked before control returns to callers that still use the instance.
    gf_escape_if_destroyed(instance);
    return confirmed ? dialog.sql() : GfText();
}

} // namespace kv
