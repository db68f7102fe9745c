// The rule is checked as a boolean expression and the message as an expression of type string, against the
// table's columns and with no groups, before either is taken.
#include "painters/gridform/objects/validation_dialog.h"

#include "painters/gridform/expression_checks.h"
#include "painters/gridform/object_names.h"
#include "painters/gridform/objects/expression_builder.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/system.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Ids of the dialog's own controls. They must differ from one another, because on_command tells
// commands apart by id alone.
enum Control {
    id_expression = 110,
    id_verify = 111,
    id_message = 120,
    id_help = 121,
};

constexpr std::string_view message_not_string = "Validation message must result in a string.";
constexpr std::string_view expressions_ok = "Validation expressions OK.";
constexpr std::string_view help_keyword = "report column validation";

// Edits copies of the column's two texts. They are replaced only in verify, and the Verify button
// does that too, so they may hold new values even after Cancel. The caller must therefore read
// them only when run returned 1.
class ValidationDialog final : public PainterDialog {
public:
    // The texts are copied, but the table and the environment are kept as references and must
    // outlive the dialog.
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
        const DialogItem content = column({
            captioned("&Rule Definition:", text_area(id_expression).width(50).lines(3)),
            dav_expression_operators(),
            dav_expression_lists(),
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
        dav_fill_expression_lists(window(), table_, 0, false);
        focus_dialog_item(window(), id_expression);
    }

    void on_command(int id, int code) override
    {
        // The expression builder sees each command first and works on the rule's box. What it
        // handles must not reach the switch below.
        if (dav_expression_builder_command(window(), id_expression, id, code))
            return;
        switch (id) {
        case id_verify:
            if (verify())
                MessageBox(window(), expressions_ok, where_.caption, MB_ICONEXCLAMATION);
            return;
        case id_help:
            return dav_help_for_dialog(where_.environment, window(), help_keyword);
        }
    }

    // Blank texts count as none.
    bool verify()
    {
        // Both boxes are read before anything is checked, and nothing is stored until both have
        // passed.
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
            // The message is checked as a compute because it yields a value, not a condition. A
            // message of 1 + 2 verifies here and is refused only by the type test below.
            const DavCheckedExpression checked = dav_verify_expression(table_, shown, DavExpressionKind::compute);
            if (!checked.ok) {
                MessageBox(window(), checked.error, where_.caption, MB_ICONSTOP);
                return false;
            }
            // Result type 1 stands for string in these checks.
            if (checked.result_type != 1) {
                MessageBox(window(), message_not_string, where_.caption, MB_ICONEXCLAMATION);
                return false;
            }
        }
        // Reached only when both texts passed, so a failed check leaves the members as they were.
        // A text of blanks is stored as an empty string; any other keeps its outer blanks.
        expression = trim(rule).empty() ? std::string() : rule;
        message = trim(shown).empty() ? std::string() : shown;
        return true;
    }

    bool on_ok() override
    {
        if (verify())
            return true;
        // verify has already shown the reason in a box, so only a beep is added before OK is
        // refused.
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
    // The number is a zero-based index. A negative one turns into a huge unsigned value, so the
    // single comparison below rejects it too.
    const auto number = static_cast<std::size_t>(object->column.column_number);
    if (number >= model.table.columns.size())
        return 0;
    ValidationDialog dialog(model.table, model.table.columns[number], where);
    if (dialog.run(ValidationDialog::layout(), where.owner) != 1)
        return 0;
    // The model is written only after OK, and it counts as modified even if both texts are
    // unchanged.
    DavTableColumn& column = model.table.columns[number];
    column.validation = dialog.expression;
    column.validation_message = dialog.message;
    model.modified = true;
    return 1;
}

} // namespace kv
