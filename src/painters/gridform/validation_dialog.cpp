// The rule is checked as a boolean expression and the message as an expression of type string, against the
// table's columns and with no groups, before either is taken.
#include "painters/gridform/validation_dialog.h"

#include "gf/definition/info.h"
#include "painters/gridform/expression_checks.h"
#include "painters/gridform/object_names.h"
#include "painters/shared/dialog_help.h"
#include "painters/shared/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/system.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum Control {
    id_expression = 110,
    id_verify = 111,
    id_columns = 112,
    id_functions = 113,
    id_plus = 114,
    id_minus,
    id_open,
    id_times,
    id_divide,
    id_close,
    id_message = 120,
    id_help = 121,
};

constexpr std::string_view operator_texts[] = {" + ", " - ", " ( ", " * ", " / ", " ) "};
constexpr std::string_view message_not_string = "Validation message must result in a string.";
constexpr std::string_view expressions_ok = "Validation expressions OK.";
constexpr std::string_view help_keyword = "report column validation";

bool begins_with_letter(std::string_view name)
{
    return !name.empty() && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

class ValidationDialog final : public PainterDialog {
public:
    ValidationDialog(const DavTableDesc& table, const DavTableColumn& column, const DavDialogEnvironment& where)
        : expression(column.validation)
        , message(column.validation_message)
        , table_(table)
        , where_(where)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem operators = row({button(id_plus, "+"), button(id_minus, "-"), button(id_open, "("),
            button(id_times, "*"), button(id_divide, "/"), button(id_close, ")")});
        const DialogItem content = column({
            captioned("&Rule Definition:", text_area(id_expression).width(50).lines(3)),
            operators,
            row({captioned("&Columns:", list(id_columns).with(WS_VSCROLL).lines(6).width(20)),
                captioned("&Functions:", list(id_functions).with(WS_VSCROLL).lines(6).width(28))}),
            captioned("&Validation Error Message Expression:", text_area(id_message).width(50).lines(2)),
        });
        return {"Column Validation Definition",
            with_buttons(content, {ok(), cancel(), button(id_verify, "V&erify"), button(id_help, "&Help")})};
    }

    std::string expression;
    std::string message;

private:
    void on_init() override
    {
        set_text(id_expression, expression);
        set_text(id_message, message);
        for (const DavTableColumn& column : table_.columns) {
            if (column.compute.empty())
                SendDlgItemMessage(window(), id_columns, LB_ADDSTRING, 0, to_lparam(column.name.c_str()));
        }
        GFINFOFUNCTIONS(item(id_functions), 0);
        focus_dialog_item(window(), id_expression);
    }

    void insert(std::string_view text)
    {
        const HWND edit = item(id_expression);
        SetFocus(edit);
        edit_replace_selection(edit, text);
    }

    void on_command(int id, int code) override
    {
        if (id >= id_plus && id <= id_close)
            return insert(operator_texts[id - id_plus]);
        switch (id) {
        case id_columns:
            if (code == LBN_SELCHANGE)
                insert_column();
            return;
        case id_functions:
            if (code == LBN_SELCHANGE)
                insert_function();
            return;
        case id_verify:
            if (verify())
                MessageBox(window(), expressions_ok, where_.caption, MB_ICONEXCLAMATION);
            return;
        case id_help:
            return dav_help_for_dialog(where_.environment, window(), help_keyword);
        }
    }

    void insert_column()
    {
        const LRESULT index = SendDlgItemMessage(window(), id_columns, LB_GETCURSEL);
        if (index == LB_ERR)
            return;
        const std::string name = list_text(item(id_columns), static_cast<int>(index));
        SendDlgItemMessage(window(), id_columns, LB_SETCURSEL, static_cast<WPARAM>(-1));
        insert(begins_with_letter(name) ? " " + name + " " : fmt::format(" #{} ", index + 1));
    }

    void insert_function()
    {
        const LRESULT index = SendDlgItemMessage(window(), id_functions, LB_GETCURSEL);
        if (index == LB_ERR)
            return;
        const std::string text = list_text(item(id_functions), static_cast<int>(index));
        SendDlgItemMessage(window(), id_functions, LB_SETCURSEL, static_cast<WPARAM>(-1));
        dav_paste_into_expression(window(), id_expression, text);
    }

    // Blank texts count as none.
    bool verify()
    {
        const std::string rule = text_of(id_expression);
        const std::string shown = text_of(id_message);
        if (!trim(rule).empty()) {
            const DavCheckedExpression checked = dav_verify_expression(table_, rule, DavExpressionKind::filter);
            if (!checked.ok) {
                MessageBox(window(), checked.error, where_.caption, MB_ICONSTOP);
                return false;
            }
        }
        if (!trim(shown).empty()) {
            const DavCheckedExpression checked = dav_verify_expression(table_, shown, DavExpressionKind::compute);
            if (!checked.ok) {
                MessageBox(window(), checked.error, where_.caption, MB_ICONSTOP);
                return false;
            }
            if (checked.result_type != 1) {
                MessageBox(window(), message_not_string, where_.caption, MB_ICONEXCLAMATION);
                return false;
            }
        }
        expression = trim(rule).empty() ? std::string() : rule;
        message = trim(shown).empty() ? std::string() : shown;
        return true;
    }

    bool on_ok() override
    {
        if (verify())
            return true;
        MessageBeep(0);
        return false;
    }

    const DavTableDesc& table_;
    const DavDialogEnvironment& where_;
};

} // namespace

int dav_column_validation_command(DavGridformModel& model, int object_id, const DavDialogEnvironment& where)
{
    DavDesignObject* object = model.find(object_id);
    if (!object || object->kind != DavObjectKind::Column)
        return 0;
    const auto number = static_cast<std::size_t>(object->column.column_number);
    if (number >= model.table.columns.size())
        return 0;
    ValidationDialog dialog(model.table, model.table.columns[number], where);
    if (dialog.run(ValidationDialog::layout(), where.owner) != 1)
        return 0;
    DavTableColumn& column = model.table.columns[number];
    column.validation = dialog.expression;
    column.validation_message = dialog.message;
    model.modified = true;
    return 1;
}

} // namespace kv
