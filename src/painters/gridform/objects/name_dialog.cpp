/*
 * Asks for the name of one design object and stores the answer. The dialog works on its own copy
 * of the name and has it checked when OK is pressed; the model is written after the dialog has
 * closed with a confirmed name. For a column the new name is then carried over to the matching
 * column of the table.
 */
#include "painters/gridform/objects/name_dialog.h"

#include "painters/gridform/object_names.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum Control { id_name = 110, id_help = 111 };

constexpr std::string_view help_keyword = "report object name";

std::string_view kind_word(DavObjectKind kind)
{
    switch (kind) {
    case DavObjectKind::Text:
        return "Text";
    case DavObjectKind::Column:
        return "Column";
    case DavObjectKind::Rectangle:
        return "Rectangle";
    case DavObjectKind::Line:
        return "Line";
    case DavObjectKind::Oval:
        return "Oval";
    case DavObjectKind::RoundRectangle:
        return "Round Rectangle";
    case DavObjectKind::Graph:
        return "Graph";
    case DavObjectKind::Crosstab:
        return "Crosstab";
    // A kind without a word leaves the caption as plain "Name".
    default:
        return "";
    }
}

class NameDialog final : public PainterDialog {
public:
    NameDialog(const DavGridformModel& model, const DavDesignObject& object, const DavDialogEnvironment& where)
        : name(object.name)
        , model_(model)
        , object_(object)
        , where_(where)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        const std::string word(kind_word(object_.kind));
        return {word.empty() ? std::string("Name") : word + " Name",
            with_buttons(row({label("&Name:"), edit(id_name).width(30)}), {ok(), cancel(), button(id_help, "&Help")})};
    }

    // Starts as the object's name and is replaced only by an accepted one in on_ok, so the caller
    // reads it after run answers 1.
    std::string name;

private:
    void on_init() override
    {
        // The limit applies to typing; a longer name already stored is still shown in full.
        SendDlgItemMessage(window(), id_name, EM_LIMITTEXT, dav_name_limit);
        set_text(id_name, name);
        focus_dialog_item(window(), id_name);
    }

    void on_command(int id, int) override
    {
        if (id == id_help)
            dav_help_for_dialog(where_.environment, window(), help_keyword);
    }

    bool on_ok() override
    {
        const std::optional<std::string> typed =
            dav_typed_name(window(), model_, object_, text_of(id_name), where_.caption);
        // This tests for a refused name, not an empty one: an empty text that was accepted goes on
        // and clears the name.
        if (!typed)
            return false;
        name = *typed;
        return true;
    }

    const DavGridformModel& model_;
    const DavDesignObject& object_;
    const DavDialogEnvironment& where_;
};

// The part of a database name after its last ".".
std::string_view column_part(std::string_view db_name)
{
    // "orders.total" gives "total", and a name without a dot is given whole. The result points
    // into the caller's text and must not outlive it.
    const std::size_t dot = db_name.rfind('.');
    return dot == std::string_view::npos ? db_name : db_name.substr(dot + 1);
}

} // namespace

int dav_object_name_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where)
{
    DavDesignObject* object = model.find(object_id);
    if (!object || object->kind == DavObjectKind::SelectionGroup)
        return 0;
    NameDialog dialog(model, *object, where);
    if (dialog.run(dialog.layout(), where.owner) != 1)
        return 0;
    // The object is looked up again by its id, so the pointer from before the dialog is not relied
    // on; if the object is gone, nothing is changed.
    object = model.find(object_id);
    if (!object)
        return 0;
    model.modified = true;
    if (!dav_name_set(model, *object, dialog.name) || object->kind != DavObjectKind::Column)
        return 1;
    // A negative number turns into a huge one in this cast, so the single check below covers both
    // ends of the range.
    const auto number = static_cast<std::size_t>(object->column.column_number);
    if (number >= model.table.columns.size())
        return 1;
    DavTableColumn& column = model.table.columns[number];
    // The index counts from 0 and the made name from 1: with the name cleared, index 2 and
    // "orders.total" give "3=total".
    column.name = !object->name.empty() ? object->name : fmt::format("{}={}", number + 1, column_part(column.db_name));
    return 1;
}

} // namespace kv
