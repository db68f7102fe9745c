/*
 * Places table columns on the design surface and works out the codes with which their fields are
 * drawn. dav_place_column takes a column number or gets one from dav_select_column, which runs
 * SelectColumnDialog and returns its pick. It then adds a column object to the right of what is
 * there and, in the Grid and Crosstab styles, a heading text at the same place across. The two
 * functions that read a style word depend on it alone and touch no model.
 */
#include "painters/gridform/objects/column_objects.h"

#include "painters/gridform/object_names.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "platform/controls/list_box.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

enum Control { id_columns = 110, id_help = 111, id_row_label = 112, id_row = 113 };

constexpr std::string_view help_keyword = "report column selection";

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "Amount" from "amount", "Order Total" from "ORDER_TOTAL", and from a placeholder the part after "=".
std::string heading_of(const DavTableColumn& column)
{
    // Both choices are strings of the column itself, so the view stays valid for as long as the
    // column does.
    const std::string_view text = column.name.empty() ? column.db_name : column.name;
    const std::size_t equals = text.find('=');
    return SHR_STR_MAKE_LABEL(equals == std::string_view::npos ? text : text.substr(equals + 1));
}

// Offers the table's columns by name, and the row box only when a detail has several rows. on_ok
// fills pick, which is meaningful only after a confirmed run.
class SelectColumnDialog final : public PainterDialog {
public:
    SelectColumnDialog(const DavGridformModel& model, const DavDialogEnvironment& where)
        : model_(model)
        , where_(where)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Select Column",
            with_buttons(column({captioned("&Columns:", list(id_columns).with(WS_VSCROLL).lines(10).width(30)),
                             grid({{label("&Row in Detail:").named(id_row_label), edit(id_row).width(4)}})}),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

    DavColumnPick pick;

private:
    void on_init() override
    {
        // Looks for the first column that no object shows yet and selects it, so that repeated use
        // walks through the table. When every column is placed, nothing is selected and OK stays
        // disabled until the user picks one.
        int first_unplaced = -1;
        for (std::size_t index = 0; index < model_.table.columns.size(); ++index) {
            SendDlgItemMessage(
                window(), id_columns, LB_ADDSTRING, 0, to_lparam(model_.table.columns[index].name.c_str()));
            const bool placed = std::ranges::any_of(model_.objects, [&](const DavDesignObject& object) {
                return object.kind == DavObjectKind::Column && object.column.column_number == static_cast<int>(index);
            });
            if (!placed && first_unplaced < 0)
                first_unplaced = static_cast<int>(index);
        }
        // Uses the position in the table as the position in the list, so the list must keep the
        // table's order.
        if (first_unplaced >= 0)
            SendDlgItemMessage(window(), id_columns, LB_SETCURSEL, static_cast<WPARAM>(first_unplaced));
        const bool rows = model_.rows_per_detail > 1;
        show_dialog_item(window(), id_row_label, rows);
        show_dialog_item(window(), id_row, rows);
        update_ok();
    }

    void update_ok() { enable(IDOK, SendDlgItemMessage(window(), id_columns, LB_GETCURSEL) != LB_ERR); }

    void on_command(int id, int code) override
    {
        if (id == id_columns && code == LBN_SELCHANGE)
            update_ok();
        if (id == id_help)
            dav_help_for_dialog(where_.environment, window(), help_keyword);
    }

    bool on_ok() override
    {
        const LRESULT index = SendDlgItemMessage(window(), id_columns, LB_GETCURSEL);
        if (index == LB_ERR)
            return false;
        const std::string chosen = list_text(item(id_columns), static_cast<int>(index));
        // The pick goes from the line's text back to the table, not by the line's position.
        const auto found = std::ranges::find(model_.table.columns, chosen, &DavTableColumn::name);
        if (found == model_.table.columns.end())
            return false;
        pick.column_number = static_cast<int>(found - model_.table.columns.begin());
        pick.row_in_detail = 0;
        if (model_.rows_per_detail > 1) {
            const std::optional<int> row = GetDlgItemInt(window(), id_row);
            // The box counts from 1: with 3 rows per detail, 1 to 3 pass, while 0, 4 or a text
            // that is no number refuses OK. With a single row this block is skipped and
            // row_in_detail stays 0.
            if (!row || *row < 1 || *row > model_.rows_per_detail)
                return false;
            pick.row_in_detail = *row;
        }
        pick.name.clear();
        // Proposes an object name: "amount" alone, or "amount_2" for row 2. A column name that is
        // empty or starts with something other than a letter gives none, as it could not be a
        // valid object name.
        if (!chosen.empty() && is_letter(chosen.front()))
            pick.name = pick.row_in_detail ? fmt::format("{}_{}", chosen, pick.row_in_detail) : chosen;
        return true;
    }

    const DavGridformModel& model_;
    const DavDialogEnvironment& where_;
};

} // namespace

// The style's kind is tested before its flags, since the flag bits have a meaning only within
// their own kind. Without the arrow flag a drop-down style gives 0, whatever its other flags say.
// An open list takes precedence over typing: with both flags set the result is 9, not 8.
int dav_field_decoration(std::uint32_t word)
{
    if (dav_style_is(word, DavStyleKind::DropDownListBox) && (word & dav_list::show_arrow))
        return (word & dav_list::show_list) ? 9 : (word & dav_list::allow_edit) ? 8 : 7;
    if (dav_style_is(word, DavStyleKind::EditMask) && (word & dav_mask::spin))
        return 10;
    if (dav_style_is(word, DavStyleKind::DropDownGridform) && (word & dav_gridform::show_arrow))
        return (word & dav_gridform::show_list) ? 9 : (word & dav_gridform::allow_edit) ? 8 : 7;
    return 0;
}

// Any word that is not a check box is read with the radio button flags, so callers should pass
// only these two kinds. Three-dimensional wins when the scale flag is set as well.
int dav_button_look(std::uint32_t word)
{
    const bool check = dav_style_is(word, DavStyleKind::CheckBox);
    const std::uint32_t three_d = check ? dav_check::three_d : dav_radio::three_d;
    const std::uint32_t scale = check ? dav_check::scale : dav_radio::scale;
    return (word & three_d) ? 2 : (word & scale) ? 1 : 3;
}

std::int32_t dav_objects_right_edge(const DavGridformModel& model, std::int32_t start)
{
    std::int32_t edge = start;
    for (const DavDesignObject& object : model.objects) {
        // A crosstab that is the whole Gridform is skipped, so it does not push new objects to the
        // right.
        if (object.kind == DavObjectKind::Crosstab && object.crosstab.crosstab_only)
            continue;
        // A line keeps the x of its other end in width, and either end may be the right one. With
        // x 500 and width 100 a line reaches to 500, another object to 600.
        const std::int32_t right =
            object.kind == DavObjectKind::Line ? std::max(object.x, object.width) : object.x + object.width;
        edge = std::max(edge, right);
    }
    return edge;
}

std::optional<DavColumnPick> dav_select_column(const DavGridformModel& model, const DavDialogEnvironment& where)
{
    SelectColumnDialog dialog(model, where);
    if (dialog.run(SelectColumnDialog::layout(), where.owner) != 1)
        return std::nullopt;
    return dialog.pick;
}

// Returns 0 both for a cancelled dialog and for a number outside the table, in each case before
// anything is added.
int dav_place_column(DavGridformModel& model, const DavColumnPlace& place, const DavDialogEnvironment& where)
{
    DavColumnPick pick{.column_number = place.column_number};
    if (place.column_number < 0) {
        const std::optional<DavColumnPick> chosen = dav_select_column(model, where);
        if (!chosen)
            return 0;
        pick = *chosen;
    }
    if (pick.column_number < 0 || pick.column_number >= std::ssize(model.table.columns))
        return 0;
    const DavTableColumn& column = model.table.columns[static_cast<std::size_t>(pick.column_number)];
    // Fallbacks for a missing measure: 33 units for a character, 8 characters for a column without
    // a length. A length of 10 at 33 units gives a width of 330, and no length gives 264.
    const std::int32_t char_width = place.char_width > 0 ? place.char_width : 33;
    DavDesignObject object{.kind = DavObjectKind::Column};
    object.band = {DavBandRef::Kind::detail};
    // One unit right of the rightmost object, thus 1 in an empty Gridform.
    object.x = dav_objects_right_edge(model) + 1;
    object.y = 1;
    object.width = char_width * (column.length > 0 ? column.length : 8);
    object.height = place.char_height;
    object.font = place.font;
    object.text_color = place.text_color;
    object.background = place.background;
    object.column.column_number = pick.column_number;
    object.column.row_in_detail = pick.row_in_detail;
    object.column.style_word = static_cast<std::uint32_t>(DavStyleKind::Edit);
    object.column.tab_sequence = dav_no_tab_sequence;
    object.modified = true;
    // On an empty column name, name[0] is the terminating null, which is no letter, so the object
    // stays unnamed.
    std::string name = pick.row_in_detail ? pick.name : (is_letter(column.name[0]) ? column.name : std::string());
    // Added without a name and named afterwards through dav_name_set, which refuses a name that is
    // taken. A column placed a second time therefore still gets its object, but no name. Only the
    // id is kept, and the object is found again by it.
    const int id = model.add(object).id;
    if (!name.empty())
        dav_name_set(model, *model.find(id), name);
    if (model.processing == DavProcessing::grid || model.processing == DavProcessing::crosstab) {
        DavDesignObject heading{.kind = DavObjectKind::Text};
        heading.band = {DavBandRef::Kind::header};
        // Takes over the column object's position and width, so the heading stands exactly above
        // its field.
        heading.x = object.x;
        heading.y = 1;
        heading.width = object.width;
        heading.height = place.char_height;
        heading.text = heading_of(column);
        heading.font = place.font;
        heading.text_color = place.text_color;
        heading.background = place.background;
        heading.modified = true;
        model.add(heading);
    }
    model.modified = true;
    return id;
}

} // namespace kv
