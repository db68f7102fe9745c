// Makes drop-down Gridforms, lends them the transaction, and looks values up in their rows. Every painted cell
// looks up a data value, so those are indexed; display texts are only searched when the user types.
#include "gf/window/dropdown_gridform.h"

#include "gf/data/connection.h"
#include "gf/data/interface.h"
#include "gf/data/operations.h"
#include "gf/definition/language.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <unordered_map>

namespace kv {

// Creates the pop-up Gridform of a column, fills it through a borrowed session, and translates
// between its data values and the texts it displays. A Child wraps the pop-up for one operation
// and reads its two columns through a ChildField each. Values are compared by the normalised text
// that key_of makes. Data lookups use this index, which is kept on the editor and rebuilt once its
// stamp no longer fits the rows, while display lookups walk the rows. Row numbers are zero-based
// in this code and are raised by one only for the messages to the pop-up.
struct GfDropDownIndex {
    // What the rows were like when they were indexed.
    struct Stamp {
        const GfRowStore* store = nullptr;
        int32_t count = 0;
        uint32_t moves = 0;
        uint32_t edits = 0;

        bool operator==(const Stamp&) const = default;
    };

    Stamp stamp;
    // From the key of a data value to the lowest row that holds it. Null values are left out.
    std::unordered_map<std::string, int32_t> first_row_with;
};

namespace {

// Must be -1, since selected_row subtracts 1 from a count that is 0 when nothing is selected.
constexpr int32_t no_row = -1;

// Equal values have equal keys: trailing blanks and trailing zeros do not count.
std::string key_of(const GfItem& item, GfType type)
{
    // Numbers and decimals are told apart by the item itself, and only the remaining kinds are
    // formatted by type.
    if (item.kind() == GfItem::Kind::Number)
        return double_to_text(item.number());
    if (item.kind() != GfItem::Kind::Decimal)
        return std::string(trim_right(gf_format_value_plain(item, type), " "));
    const std::string text = DEC_TO_STRING(item.decimal());
    // 12.50 becomes 12.5, and 12.00 becomes 12 once the point is trimmed too. A value without
    // decimals is left alone, or 100 would turn into 1.
    return decimal_places(item.decimal()) == 0 ? text : std::string(trim_right(trim_right(text, "0"), "."));
}

// A column or a computed field of the pop-up.
class ChildField {
public:
    // A computed field of that name is evaluated for each row. Otherwise the name leads to a
    // column, by way of an object or directly from the table, and a column number of 0 means that
    // there is none.
    ChildField(GfInstance& child, const GfText& name)
        : child_(child)
    {
        const GfObject* object = gf_find_object(child, name.value_or(""));
        if (object && object->kind == GfObjectKind::Compute && object->compute_expr) {
            expression_ = object->compute_expr;
            described_.type = gf_attr_value_type(*expression_);
            return;
        }
        column_ = object && object->column_id != 0 ? object->column_id : child.table.find_column(name.value_or(""));
        described_.type = child.table.column(column_).type;
        described_.decimals = decimal_max_places;
    }

    explicit operator bool() const { return expression_ || column_ != 0; }

    GfItem item(int32_t row) const
    {
        // A row that the data does not have gives an empty item, so callers need not check the
        // range first.
        if (!child_.data->has_row(row))
            return {};
        return expression_ ? gf_eval_root(expression_, {child_, row}) : child_.data->row(row).item(column_);
    }
    std::string text(int32_t row) const { return gf_format_value_plain(item(row), described_.type); }
    std::string key(int32_t row) const { return key_of(item(row), described_.type); }

    // Nothing when the text is no value of the field's type.
    GfText key_for(const std::string& text) const
    {
        // Text is converted to the field's type before the key is made, so "12.5" finds a stored
        // 12.50.
        const std::optional<GfItem> value = gf_item_from_text(described_, text);
        return value ? key_of(*value, described_.type) : GfText();
    }

private:
    GfInstance& child_;
    GfColumn described_;
    GfAttrRef expression_;
    int column_ = 0;
};

// The pop-up for the length of one operation. Rows are indexes.
class Child {
public:
    // Gives nothing when the window has no instance or when either of the two columns cannot be
    // found, so the other methods may take both fields for granted.
    static std::optional<Child> of(GfObjectEditor& editor)
    {
        const GfHandle instance = gf_instance_of(editor.dropdown);
        std::optional<Child> child = instance ? std::optional(Child(editor, instance)) : std::nullopt;
        return child && child->display_ && child->data_ ? child : std::nullopt;
    }

    int32_t count() const { return instance_->data->primary_count(); }
    // The stored current row may lie outside the rows, for example when there are none, and then
    // counts as no row.
    int32_t current_row() const
    {
        return instance_->data->has_row(instance_->data->current_row) ? instance_->data->current_row : no_row;
    }
    int32_t selected_row() const { return gf_get_selected_row(*instance_, 0) - 1; }
    std::string display_text(int32_t row) const { return display_.text(row); }
    // A null data value stays distinct from an empty text.
    GfText data_text(int32_t row) const { return data_.item(row).is_null() ? GfText() : data_.text(row); }

    // Of several rows with the same value the first is found. A null value, or a text that is no
    // value of the column's type, finds none.
    int32_t find_data(const GfText& text) const
    {
        const GfText key = text ? data_.key_for(*text) : std::nullopt;
        if (!key)
            return no_row;
        const auto& rows = index().first_row_with;
        const auto found = rows.find(*key);
        return found == rows.end() ? no_row : found->second;
    }

    // Of several rows that show the text, the selected one.
    int32_t find_display(const std::string& text) const
    {
        const GfText key = display_.key_for(text);
        // Without a key this matches no row. The selected row can still win below, when its text
        // is exactly what was typed.
        const auto shows_it = [&](int32_t row) { return !display_.item(row).is_null() && display_.key(row) == key; };
        const int32_t selected = selected_row();
        return selected != no_row && (shows_it(selected) || display_text(selected) == text) ? selected
                                                                                            : search(0, shows_it);
    }

    int32_t find_prefix(std::string_view prefix, int32_t from) const
    {
        return search(from, [&](int32_t row) { return starts_with_ignoring_case(display_text(row), prefix); });
    }

    // By message, since the pop-up's own handlers catch what its scripts may cause.
    void scroll_to(int32_t row) const { SendMessage(editor_.dropdown, GFM_SCROLL_TO_ROW, 0, std::max(row, 0) + 1); }

    // Row 0 in the message clears the selection, so rows are sent from 1. With no_row it ends
    // there, and nothing is selected.
    void select_only(int32_t row) const
    {
        SendMessage(editor_.dropdown, GFM_SELECT_ROW, false, 0);
        if (row != no_row)
            SendMessage(editor_.dropdown, GFM_SELECT_ROW, true, row + 1);
    }

    // With no_row the pop-up goes back to its first row and has no selection.
    void go_to(int32_t row) const
    {
        scroll_to(row);
        select_only(row);
    }

private:
    // Both fields refer to the instance held by instance_, so that member must stay declared
    // before them: members are initialised in the order of their declaration.
    Child(GfObjectEditor& editor, GfHandle instance)
        : editor_(editor)
        , instance_(std::move(instance))
        , display_(*instance_, editor.style.display_column)
        , data_(*instance_, editor.style.data_column)
    {
    }

    // From a row to the end, and round.
    template <typename Test>
    int32_t search(int32_t from, Test matches) const
    {
        const int32_t rows = count();
        // An empty pop-up never enters the loop, so there is no division by zero. The 64-bit
        // offset keeps the sum from overflowing.
        for (int64_t offset = 0; offset < rows; ++offset) {
            // The start may lie just past the end: with 5 rows and from at 5, the search begins at
            // row 0.
            const auto row = static_cast<int32_t>((from + offset) % rows);
            if (matches(row))
                return row;
        }
        return no_row;
    }

    // Reuses the editor's index while the stamp fits: the same row store, the same count and the
    // same two change counters.
    const GfDropDownIndex& index() const
    {
        const GfData& data = *instance_->data;
        const GfDropDownIndex::Stamp stamp{data.rows.get(), count(), data.change_count, data.rows->edit_count};
        if (editor_.index && editor_.index->stamp == stamp)
            return *editor_.index;
        const auto fresh = std::make_shared<GfDropDownIndex>();
        fresh->stamp = stamp;
        // try_emplace leaves an existing key alone, so going upwards keeps the lowest row.
        for (int32_t row = 0; row < stamp.count; ++row) {
            if (!data_.item(row).is_null())
                fresh->first_row_with.try_emplace(data_.key(row), row);
        }
        // The editor now shares ownership, so the reference returned stays good after the local
        // pointer is gone.
        editor_.index = fresh;
        return *fresh;
    }

    GfObjectEditor& editor_;
    GfHandle instance_;
    ChildField display_;
    ChildField data_;
};

// The property is set by gf_create_dropdown_gridform, after the window has been made.
GfHandle owner_of(const GfInstance& child)
{
    return gf_instance_of(HWND{LOWORD(GetProp(child.window, gf_owner_property))});
}

// A drop-down that is still being made does not know yet what contains it, and gets its own afterwards.
bool may_contain(const GfInstance& instance, std::string_view name)
{
    if (!instance.view->has_style(GFS_DROPDOWN))
        return true;
    const GfHandle owner = owner_of(instance);
    // Climbs from owner to owner and refuses a name already in use on the way, since such a
    // Gridform would go on making pop-ups of itself. If the drop-down "dept" has a column that
    // names "DEPT", that column gets none.
    return owner && !equals_ignoring_case(instance.view->ddgf_name, name) && may_contain(*owner, name);
}

// Split scrolling needs the horizontal bar, so it brings that style along even when the bar was
// not asked for.
uint32_t popup_style(const GfEditStyle& style)
{
    return WS_POPUP | WS_BORDER | GFS_DROPDOWN | GFS_LIVE_SCROLL | (style.show_list ? GFS_STAY_OPEN : 0)
        | (style.hscroll_bar ? WS_HSCROLL : 0) | (style.hsplit_scroll ? WS_HSCROLL | GFS_SPLIT : 0)
        | (style.vscroll_bar ? WS_VSCROLL : 0);
}

// Tells whether it was retrieved.
bool retrieve_if_empty(HWND popup, DbiSession& session)
{
    const GfHandle child = gf_instance_of(popup);
    // Left alone when it already has rows, shares the rows of another Gridform, or has no source
    // to retrieve from.
    if (!child || child->data->primary_count() > 0 || !child->data->share_owner.expired()
        || child->table.source_kind == GfSourceKind::None)
        return false;
    // The pop-up borrows the session for this one retrieve and gets its own pointer back
    // afterwards.
    DbiSession* const own = child->data->trans_session;
    GFSETTRANS(popup, &session);
    SendMessage(popup, GFM_RETRIEVE);
    child->data->trans_session = own;
    // What the retrieve left as a result must not pass for the outcome of the owner's own work.
    session.result = DBI_RESULT_OK;
    return true;
}

} // namespace

HWND gf_create_dropdown_gridform(GfInstance& instance, const GfEditStyle& style)
{
    const std::string name = style.gridform_name.value_or("");
    if (name.empty() || !may_contain(instance, name))
        return {};
    const GfHandle child = GFLOADLIBRARY(instance.library_list, name, instance.owner_context);
    if (!child)
        return {};
    // The pop-up resolves names in the same libraries as its owner, among them those of its own
    // drop-downs below.
    child->library_list = instance.library_list;
    child->quiet_expression_errors = true;
    // Its boxes, a failed retrieve among them, speak for the column's Gridform and carry its title.
    if (!child->message_title)
        child->message_title = instance.message_title;
    const HWND popup = GFCREATEWINDOW("", popup_style(style), {}, instance.window, 0, child);
    if (!popup)
        return {};
    // The name and the owner must both be set before the loop, as may_contain reads them when the
    // pop-up's columns ask for drop-downs of their own.
    child->view->ddgf_name = name;
    SetProp(popup, gf_owner_property, instance.window.value);
    for (const GfObjectRef& object : gf_objects(*child, GfObjectKind::Column)) {
        if (object->edit_style.kind == GfEditKind::DropDownGridform)
            gf_create_column_editor(*child, *object);
    }
    return popup;
}

void gf_retrieve_ddgf_children(GfInstance& instance, GfObject* only)
{
    if (!instance.window || !instance.view->editing)
        return;
    bool retrieved = false;
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Column)) {
        // Asked for again at each column, because a retrieve can run handlers between one column
        // and the next. The check below is there for the same reason.
        DbiSession* session = gf_session_to_lend(instance);
        if (session && (!only || object.get() == only))
            retrieved |= retrieve_if_empty(gf_column_dropdown_window(instance, *object), *session);
        gf_escape_if_destroyed(instance);
    }
    if (!retrieved)
        return;
    // Cells painted before the rows arrived showed their data values, so they are drawn again with
    // the display texts.
    gf_invalidate_rect(instance, nullptr);
    // The current editor is refreshed in the same way, unless the user has typed something that
    // would be lost.
    if (!instance.view->editor_text_changed)
        gf_restore_edit_text(instance);
}

FormattedText gf_lookup_ddgf_display(GfInstance& instance, int32_t row, GfObject& object)
{
    const GfText value = gf_format_item_for_edit(instance, row, object);
    // A sort row gets no lookup, and an object without an editor has no pop-up to look in.
    const GfEditorRef editor = object.state && !gf_is_sort_row(instance, row) ? object.state->editor : nullptr;
    const std::optional<Child> child = editor ? Child::of(*editor) : std::nullopt;
    const int32_t found = child ? child->find_data(value) : no_row;
    // A value that is not among the rows is shown as it is.
    return {found == no_row ? value.value_or("") : child->display_text(found), {}};
}

// A value that is not found clears the selection, and the caller gets no text.
GfText gf_ddgf_select_data(GfObjectEditor& editor, const GfText& data)
{
    const std::optional<Child> child = Child::of(editor);
    if (!child)
        return std::nullopt;
    const int32_t row = child->find_data(data);
    child->go_to(row);
    return row == no_row ? GfText() : child->display_text(row);
}

void gf_ddgf_select_display(GfObjectEditor& editor, const std::string& text)
{
    const std::optional<Child> child = Child::of(editor);
    if (!child)
        return;
    const int32_t row = child->find_display(text);
    // Unfinished text scrolls without selecting: with the rows Boston and Denver, "De" brings
    // Denver into view, but nothing is selected until the text matches.
    child->scroll_to(row == no_row ? child->find_prefix(text, 0) : row);
    child->select_only(row);
}

// Makes the pop-up's current row its selection too, so later steps start from the row that was
// taken.
GfText gf_ddgf_take_current_row(GfObjectEditor& editor)
{
    const std::optional<Child> child = Child::of(editor);
    if (!child || child->current_row() == no_row)
        return std::nullopt;
    child->select_only(child->current_row());
    return child->display_text(child->current_row());
}

GfText gf_ddgf_display_to_data(GfObjectEditor& editor, const std::string& text)
{
    const std::optional<Child> child = Child::of(editor);
    const int32_t row = child ? child->find_display(text) : no_row;
    // Text that no row shows is passed on as the data itself. A row that does show it may still
    // give no value, when its data is null.
    return row == no_row ? text : child->data_text(row);
}

// Without a selection either direction goes to the first row. At the ends the step is refused, so
// it does not wrap.
bool gf_ddgf_step(GfObjectEditor& editor, int direction)
{
    const std::optional<Child> child = Child::of(editor);
    if (!child)
        return false;
    const int32_t selected = child->selected_row();
    const int32_t row = selected == no_row ? 0 : selected + direction;
    if (row < 0 || row >= child->count())
        return false;
    child->go_to(row);
    return true;
}

bool gf_ddgf_type_ahead_char(GfObjectEditor& editor, char first_letter)
{
    const std::optional<Child> child = Child::of(editor);
    // Starts behind the selected row and wraps, so repeating a letter walks through the matches:
    // with Bath, Bonn and Cork, "b" on Bonn goes back to Bath.
    const int32_t row = child ? child->find_prefix({&first_letter, 1}, child->selected_row() + 1) : no_row;
    if (row != no_row)
        child->go_to(row);
    return row != no_row;
}

// Brings the selected row into view as the pop-up opens, or the first row when none is selected.
void gf_ddgf_show_selection(GfObjectEditor& editor)
{
    if (const std::optional<Child> child = Child::of(editor))
        child->go_to(child->selected_row());
}

} // namespace kv
