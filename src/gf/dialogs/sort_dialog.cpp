// The dialog in which the user lists the sort keys, one in each row of a Gridform of its own.
#include "gf/data/connection.h"
#include "gf/data/interface.h"
#include "gf/definition/services.h"
#include "gf/dialogs/dialog_texts.h"
#include "gf/dialogs/dialogs.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

namespace kv {

namespace {

enum Control { id_keys = 110, id_delete_all, id_add, id_delete, id_insert, id_help };
enum KeyColumn { expression_column = 1, direction_column };

DialogTemplate sort_template()
{
    using namespace dlg;
    DialogItem keys = control(id_keys, std::string(gf_class_name), WS_VSCROLL | WS_TABSTOP).pixels(392, 176);
    keys.text = "kvgfo030.dll(sort_expr)";
    using enum GfDialogText;
    return {gf_dialog_text(SortTitle),
        with_buttons(group(gf_dialog_text(SortKeysGroup), keys),
            {ok(), cancel(), button(id_delete_all, gf_dialog_text(SortDeleteAllButton)),
                button(id_add, gf_dialog_text(SortAddButton)), button(id_delete, gf_dialog_text(SortDeleteButton)),
                button(id_insert, gf_dialog_text(SortInsertButton)), button(id_help, gf_dialog_text(HelpButton))})};
}

std::string column_entry(const GfColumn& column, int number)
{
    if (!column.name.empty())
        return column.name;
    const std::string db_name(gf_bare_column_name(column));
    return "#" + std::to_string(number) + (db_name.empty() ? "" : " /* " + db_name + " */");
}

class SortDialog : public DialogHandler {
public:
    explicit SortDialog(const GfInstance& instance)
        : instance_(instance)
    {
    }

    std::string specification;

private:
    void on_init() override
    {
        const GfTable& table = instance_.table;
        show_dialog_item(window(), id_help, instance_.help.file.has_value());
        send(GFM_SET_ROW_FOCUS_INDICATOR, gf_indicator_hand, MAKELONG(4, 6));
        for (int number = 1, index = 0; number <= table.last_column(); ++number) {
            if (const GfColumn& column = table.column(number); !column.compute_expr && !column.destroyed)
                GFSETCOLUMNVALUE(keys(), expression_column, column_entry(column, number), ++index);
        }
        for (const GfSortKey& key : table.sort_keys) {
            const int32_t row = send(GFM_INSERT_ROW);
            GFSETITEMSTRING(keys(), row, expression_column, key.key->text);
            GFSETITEMSTRING(keys(), row, direction_column, key.descending ? "d" : "a");
        }
        send(GFM_INSERT_ROW);
        return_to_keys();
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_keys:
            return on_keys_notification(code);
        case id_add:
            return insert_before(0);
        case id_insert:
            return insert_before(send(GFM_GET_ROW));
        case id_delete:
            send(GFM_DELETE_ROW);
            return return_to_keys();
        case id_delete_all:
            send(GFM_RESET);
            return insert_before(0);
        case id_help:
            gf_show_help(instance_, instance_.help.set_sort);
        }
    }

    void on_keys_notification(int code)
    {
        switch (code) {
        case GFN_PROCESSENTER:
            if (on_ok())
                EndDialog(window(), 1);
            GFSETRC(keys(), 1);
            return;
        case GFN_TABOUT:
            return focus_dialog_item(window(), IDOK);
        case GFN_BACKTABOUT:
            return focus_dialog_item(window(), id_insert);
        case GFN_TABDOWNOUT:
            return insert_before(0);
        }
    }

    bool on_ok() override
    {
        if (send(GFM_ACCEPT_TEXT) != 1)
            return false;
        specification.clear();
        for (int32_t row = 1; row <= send(GFM_ROW_COUNT); ++row) {
            const std::string expression = text_at(row, expression_column);
            if (expression.empty())
                continue;
            if (!compiles(expression))
                return refuse(row);
            specification += expression + (text_at(row, direction_column) == "d" ? " d " : " a ");
        }
        return true;
    }

    bool compiles(std::string_view expression) const
    {
        GfExprSymbols symbols = gf_build_expr_symbols(instance_);
        return gf_parse_expr(symbols, expression, GfAttrKind::Any, GfTextForm::Expression).root != nullptr;
    }

    bool refuse(int32_t row) const
    {
        const std::string caption = instance_.message_title.value_or(gf_dialog_text(GfDialogText::ErrorCaption));
        MessageBox(window(), gf_dialog_text(GfDialogText::SortInvalid), caption, MB_TASKMODAL | MB_ICONEXCLAMATION);
        GFSETCURRENTROWCOL(keys(), row, expression_column);
        return_to_keys();
        return false;
    }

    void insert_before(int32_t row) const
    {
        send(GFM_SCROLL_TO_ROW, 0, send(GFM_INSERT_ROW, 0, row));
        send(GFM_SCROLL_HOME);
        return_to_keys();
    }

    void return_to_keys() const
    {
        SetFocus(keys());
        enable_dialog_item(window(), id_delete, send(GFM_ROW_COUNT) > 1);
    }

    std::string text_at(int32_t row, int column) const
    {
        std::string text;
        GFGETITEMSTRING(keys(), row, column, text);
        return std::string(trim(text));
    }

    HWND keys() const { return item(id_keys); }

    int32_t send(GfMessage message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int32_t>(SendMessage(keys(), message, wParam, lParam));
    }

    const GfInstance& instance_;
};

} // namespace

GfText gf_sort_dialog(GfInstance& instance)
{
    gf_register_classes();
    SortDialog dialog(instance);
    return gf_run_dialog(instance, dialog, sort_template()) ? GfText(dialog.specification) : std::nullopt;
}

} // namespace kv
