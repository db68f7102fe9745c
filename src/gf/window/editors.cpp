// Makes, shares and destroys the editors of the column objects.
#include "gf/window/editors.h"

#include "edit/masked_edit.h"
#include "gf/expr/evaluate.h"
#include "gf/window/criteria.h"
#include "gf/window/dropdown_gridform.h"
#include "gf/window/dropdown_list.h"
#include "gf/window/static_pane.h"
#include "platform/controls/edit.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {
namespace {

// Gives column objects their editors: it derives a window style, shares a matching editor or makes
// new windows, and fills a list or mask from the column's code table. Editors stand in a table
// whose index fixes their control id, and a count of users decides when the windows are destroyed.
// gf_prepare_editors creates the GfEditing state that the rest relies on, so it has to come first.
// The two query-mode editors are made on demand by gf_editor_for, outside that table and without
// counting users.
constexpr uint32_t child_style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

uint32_t style_if(bool wanted, uint32_t bits)
{
    return wanted ? bits : 0;
}

uint32_t alignment_style(GfInstance& instance, const GfObject& object)
{
    const unsigned format = gf_alignment_format(instance, object);
    // Any other format adds no bits, which means left alignment, since ES_LEFT is zero.
    return style_if(format == DT_RIGHT, ES_RIGHT) | style_if(format == DT_CENTER, ES_CENTER);
}

uint32_t window_style_of(const GfEditStyle& style, uint32_t alignment)
{
    const uint32_t typing = child_style | style_if(style.letter_case == GfCase::Upper, ES_UPPERCASE)
        | style_if(style.letter_case == GfCase::Lower, ES_LOWERCASE) | style_if(style.auto_hscroll, ES_AUTOHSCROLL);
    switch (style.kind) {
    case GfEditKind::Edit:
        // ES_PASSWORD works only in a single-line edit, so a password field goes without
        // ES_MULTILINE and the alignment.
        return typing | style_if(style.auto_vscroll, ES_AUTOVSCROLL) | style_if(style.display_only, ES_READONLY)
            | style_if(style.hscroll_bar, WS_HSCROLL) | style_if(style.vscroll_bar, WS_VSCROLL)
            | (style.password ? ES_PASSWORD : ES_MULTILINE | alignment);
    case GfEditKind::EditMask:
        // With a code table, read_only closes the list of choices instead of the window, so
        // ES_READONLY would wrongly stop the user from choosing.
        return child_style | ES_MULTILINE | ES_AUTOHSCROLL | alignment
            | style_if(style.read_only && !style.code_table, ES_READONLY);
    case GfEditKind::DropDownList:
    case GfEditKind::DropDownGridform:
        // Without typing the window becomes a static pane in create_windows, for which the edit
        // styles have no meaning.
        return style.allow_edit ? typing | ES_MULTILINE : child_style;
    default:
        // Zero tells give_editor that this kind has no window.
        return 0;
    }
}

KveType mask_type_of(GfType type)
{
    switch (type) {
    case GfType::Number:
        return KveType::number;
    case GfType::Decimal:
        return KveType::decimal;
    case GfType::DateTime:
        return KveType::datetime;
    case GfType::Date:
        return KveType::date;
    case GfType::Time:
        return KveType::time;
    default:
        // A column type without a mask type of its own is edited as a string.
        return KveType::string;
    }
}

HWND create_child(GfInstance& instance, std::string_view class_name, uint32_t style, int id, void* parameter = nullptr)
{
    // Creating a window can already send notices to the parent, and these must not count as
    // typing.
    const GfScopedValue quiet(instance.view->ignore_editor_changes, true);
    // Made empty, at size zero and without WS_VISIBLE, so nothing appears until the editor is
    // placed over a cell.
    const HWND window = CreateWindow(class_name, "", style, 0, 0, 0, 0, instance.window, child_id(id), {}, parameter);
    gf_subclass_editor(window);
    return window;
}

HWND create_masked_edit(GfInstance& instance, const GfObjectEditor& editor, const GfObject& object, int id)
{
    // The mask attribute is evaluated once, when the window is made; a later change needs a new
    // editor or a separate update.
    KveEditInit init{.mask = gf_eval_attr_string(instance, editor.style.mask).value_or(""),
        .type = mask_type_of(instance.table.column(object.column_id).type),
        .auto_skip = editor.style.auto_skip,
        .spin = editor.style.spin};
    kve_lib_main();
    // init is a local passed by address, so the pointer is good only while the window is being
    // created.
    return create_child(instance, kve_class_name, editor.window_style, id, &init);
}

// A display text or a data value that the table repeats is listed once.
void gf_fill_dropdown_list(HWND list, const GfCodeTable& table)
{
    SendMessage(list, GFLB_RESET);
    for (const GfCodeEntry& entry : table.entries()) {
        // An entry is listed only if both lookups lead back to it, so a chosen text converts to
        // the data it stands for. With entries 1/Open and 2/Open, where the display lookup gives
        // the first, the second is left out.
        if (table.find_display(entry.display) == &entry && table.find_data(entry.data) == &entry)
            SendMessage(list, GFLB_ADD, 0, to_lparam(entry.display.c_str()));
    }
    SendMessage(list, GFLB_END_FILLING);
}

void give_code_table(const GfObjectEditor& editor, const GfColumn& column)
{
    // A column without a table gets this empty one, so a refill also clears entries left from an
    // earlier table.
    const GfCodeTable none;
    const GfCodeTable& table = column.code_hash ? *column.code_hash : none;
    const GfEditStyle& style = editor.style;
    if (editor.is(GfEditKind::DropDownList))
        gf_fill_dropdown_list(editor.dropdown, table);
    if (editor.is(GfEditKind::EditMask)) {
        KVE_SETSPIN(editor.window, style.spin_increment, style.spin_range.value_or(""), table.text(),
            {.closed_list = style.read_only, .use_code_table = style.code_table});
    }
}

// All but the masked edit and the drop-down Gridform, which need their column.
void create_windows(GfInstance& instance, GfObjectEditor& editor, int id)
{
    const bool is_pane = editor.drops_down() && !editor.style.allow_edit;
    // The pane's class has to be registered before create_child can name it.
    gf_register_static_pane();
    editor.window = create_child(instance, is_pane ? gf_static_pane_class : "edit", editor.window_style, id);
    if (editor.is(GfEditKind::DropDownList))
        editor.dropdown = gf_create_dropdown_list(instance.window, id, editor.style);
}

GfEditorRef find_shareable(const GfEditing& editing, const GfObjectEditor& wanted)
{
    // A drop-down belongs to its column's choices and a mask to its column's type and mask, so
    // neither can serve another column.
    if (wanted.drops_down() || wanted.is(GfEditKind::EditMask))
        return nullptr;
    // Free ids are null and skipped. window_style includes the alignment, so two edits of equal
    // style stay apart if one is left-aligned and the other right-aligned.
    const auto alike = std::ranges::find_if(editing.editors, [&](const GfEditorRef& editor) {
        return editor && editor->window_style == wanted.window_style
            && gf_edit_style_word(editor->style) == gf_edit_style_word(wanted.style);
    });
    return alike == editing.editors.end() ? nullptr : *alike;
}

// Gives the control id.
int enter_in_table(GfEditing& editing, const GfEditorRef& editor)
{
    // The first free place is taken again before the table grows. With places 0 and 1 in use and 2
    // free, the id is gf_first_editor_id + 2.
    auto slot = std::ranges::find(editing.editors, nullptr);
    if (slot == editing.editors.end())
        slot = editing.editors.emplace(slot);
    *slot = editor;
    return gf_first_editor_id + static_cast<int>(slot - editing.editors.begin());
}

void give_editor(GfInstance& instance, GfObject& object)
{
    GfEditing& editing = *instance.view->editing;
    // Filled in only far enough to be compared; it is dropped when a shareable editor is found.
    const auto editor = std::make_shared<GfObjectEditor>();
    editor->style = object.edit_style;
    editor->window_style = window_style_of(editor->style, alignment_style(instance, object));
    const GfEditorRef shared = find_shareable(editing, *editor);
    gf_object_state(object).editor = shared ? shared : editor;
    // Counted for shared and new editors alike; gf_forget_column_editor relies on this number.
    ++gf_object_state(object).editor->users;
    if (shared)
        return;

    // Entered before any window exists, because the place in the table provides the control id.
    const int id = enter_in_table(editing, editor);
    const bool needs_window = editor->window_style != 0 && !instance.view->has_style(GFS_DROPDOWN);
    if (needs_window && editor->is(GfEditKind::EditMask))
        editor->window = create_masked_edit(instance, *editor, object, id);
    else if (needs_window)
        create_windows(instance, *editor, id);
    // Not tied to needs_window: a Gridform with GFS_DROPDOWN makes no edit window here but still
    // gets this drop-down.
    if (editor->is(GfEditKind::DropDownGridform))
        editor->dropdown = gf_create_dropdown_gridform(instance, editor->style);
    // Comes last, since it fills the windows made above.
    give_code_table(*editor, instance.table.column(object.column_id));
}

void destroy_windows(GfInstance& instance, const GfEditorRef& editor)
{
    if (!editor)
        return;
    // The focus goes to the Gridform first; destroying the window that has it would leave the
    // keyboard without a target.
    if (instance.window && editor->window && GetFocus() == editor->window)
        SetFocus(instance.window);
    // Each handle is cleared before its window is destroyed, so code called during the destruction
    // finds no dying window.
    DestroyWindow(std::exchange(editor->dropdown, {}));
    DestroyWindow(std::exchange(editor->window, {}));
}

GfEditorRef make_query_editor(GfInstance& instance, const GfEditStyle& style, int id)
{
    const auto editor = std::make_shared<GfObjectEditor>();
    editor->style = style;
    editor->window_style = window_style_of(style, ES_LEFT);
    create_windows(instance, *editor, id);
    // True for the sort editor; the criteria editor is a plain edit and has no list.
    if (editor->dropdown) {
        for (const char* choice : {gf_sort_ascending, gf_sort_descending, gf_not_sorted})
            SendMessage(editor->dropdown, GFLB_ADD, 0, to_lparam(choice));
    }
    return editor;
}

GfEditorRef own_editor(const GfObject& object)
{
    return object.state ? object.state->editor : nullptr;
}

} // namespace

void gf_prepare_editors(GfInstance& instance)
{
    if (!instance.view->editing)
        instance.view->editing = std::make_shared<GfEditing>();
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Column)) {
        // Objects that already have an editor are passed over, so repeated calls do not raise the
        // user counts. An object whose column is not in the table gets none.
        if (!own_editor(*object) && instance.table.has_column(object->column_id))
            give_editor(instance, *object);
    }
}

void gf_create_column_editor(GfInstance& instance, GfObject& object)
{
    if (object.kind != GfObjectKind::Column)
        return;
    // Asked before the old editor goes, because a current cell must be entered again to take up
    // the replacement.
    const bool was_current = gf_current_column_object(instance) == &object;
    if (instance.view->editing)
        gf_forget_column_editor(instance, object);
    gf_prepare_editors(instance);
    if (was_current)
        gf_set_current_cell(instance, instance.data->current_row, instance.view->current_column, false);
}

void gf_forget_column_editor(GfInstance& instance, GfObject& object)
{
    // This copy keeps the editor alive after the object and the table have let go of it.
    const GfEditorRef editor = own_editor(object);
    if (!editor)
        return;
    GfEditing& editing = *instance.view->editing;
    object.state->editor.reset();
    // With three columns on one editor, the first two to leave end here and only the third goes on
    // to destroy it.
    if (--editor->users > 0)
        return;
    // The place is set to null and not erased, since erasing would shift the control ids of the
    // editors after it.
    std::ranges::replace(editing.editors, editor, GfEditorRef());
    if (editing.current == editor) {
        // The call names no editor, so it is made while this one is still current.
        gf_hide_cell_editor(instance);
        editing.current.reset();
        instance.view->editor = {};
        instance.view->editor_text_changed = false;
    }
    destroy_windows(instance, editor);
}

// The edit windows are the Gridform's children and go with it; the drop-downs are not.
void gf_destroy_editors(GfInstance& instance)
{
    GfEditing& editing = *instance.view->editing;
    // Nothing is current any more before the first drop-down is destroyed, so a notice sent
    // meanwhile finds no editor to act on.
    editing.current.reset();
    instance.view->editor = {};
    // The sort editor is outside the table and has a drop-down of its own; added here, it goes
    // through the same loop. It may be null, which the loop allows for.
    editing.editors.push_back(editing.sort_editor);
    for (const GfEditorRef& editor : std::exchange(editing.editors, {})) {
        if (editor)
            DestroyWindow(std::exchange(editor->dropdown, {}));
    }
}

void gf_refill_code_list(GfInstance& instance, int column)
{
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Column)) {
        const GfEditorRef editor = own_editor(*object);
        if (!editor || object->column_id != column)
            continue;
        give_code_table(*editor, instance.table.column(column));
        // Row -1 stands for the rows in view, as a new table can change the display value in any
        // of them.
        gf_invalidate_object(instance, *object, -1, true);
        if (gf_current_column_object(instance) != object.get())
            continue;
        instance.view->editing->placed_over.reset();
        // Text that the user has begun to change is kept; unchanged text is written again because
        // its display value may now differ.
        if (!instance.view->editor_text_changed)
            gf_restore_edit_text(instance);
    }
}

bool gf_is_sort_row(const GfInstance& instance, int32_t row)
{
    return instance.data->query_mode && instance.data->query_sort && row == 0;
}

GfEditorRef gf_editor_for(GfInstance& instance, int32_t row, GfObject& object)
{
    // Editors are made on first need; this also creates the editing state used below.
    if (!own_editor(object))
        gf_prepare_editors(instance);
    GfEditing& editing = *instance.view->editing;
    // Tested before the criteria override, so the sort row gets its list even for columns with
    // that override.
    if (gf_is_sort_row(instance, row)) {
        if (!editing.sort_editor)
            editing.sort_editor = make_query_editor(instance, {.kind = GfEditKind::DropDownList}, gf_sort_editor_id);
        return editing.sort_editor;
    }
    if (instance.data->query_mode && object.criteria_override_edit) {
        const GfEditStyle style{.auto_hscroll = true, .focus_rectangle = true};
        // One criteria editor serves all columns with the override, so it takes no style from the
        // object.
        if (!editing.criteria_editor)
            editing.criteria_editor = make_query_editor(instance, style, gf_criteria_editor_id);
        return editing.criteria_editor;
    }
    // Still null if the object's column is not in the table.
    return own_editor(object);
}

GfEditorRef gf_current_editor(const GfInstance& instance)
{
    // Can be asked at any time: a missing view or editing state counts as no editor.
    return instance.view && instance.view->editing ? instance.view->editing->current : nullptr;
}

HWND gf_current_dropdown_window(const GfInstance& instance)
{
    const GfEditorRef editor = gf_current_editor(instance);
    return editor ? editor->dropdown : HWND{};
}

HWND gf_column_dropdown_window(const GfInstance&, const GfObject& object)
{
    // Asks the object's own editor, so in query mode this is not the sort list even when that is
    // current.
    const GfEditorRef editor = own_editor(object);
    return editor ? editor->dropdown : HWND{};
}

} // namespace kv
