/*
 * Edits a computed field's expression and name, and lets the user choose an aggregate function for
 * the toolbar. dav_compute_dialog runs ComputeDialog on copies of the field's texts; its verify
 * checks the expression and records both the trimmed text and the result type, which on_ok
 * requires before it looks at the name. The caller then stores the name and expression, and uses
 * the result type to give a field without a format a default one. PGFTOOLFUNCTIONDLG is separate
 * from this and touches no model.
 */
#include "painters/gridform/objects/compute_dialog.h"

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
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum Control {
    id_expression = 110,
    id_verify = 111,
    id_name = 121,
    id_help = 122,
};

constexpr std::string_view expression_ok = "Expression is OK.";
constexpr std::string_view empty_expression = "NULL expression is not valid.";
constexpr std::string_view help_keyword = "report computed field definition";

// The group whose header or trailer holds the field, whose aggregates may then name it; 0 for other bands.
int group_level(const DavBandRef& band)
{
    using Kind = DavBandRef::Kind;
    // A field in the trailer of group 2 gives 2; one in the detail band gives 0.
    return band.kind == Kind::group_header || band.kind == Kind::group_trailer ? band.level : 0;
}

// Holds references to the model and the field, which must stay in place while the dialog runs. Its
// public members are the result and count only after OK.
class ComputeDialog final : public PainterDialog {
public:
    ComputeDialog(const DavGridformModel& model, const DavDesignObject& object, const DavDialogEnvironment& where)
        : expression(object.expression)
        , name(object.name)
        , model_(model)
        , object_(object)
        , where_(where)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem content = column({
            row({label("&Name:"), edit(id_name).width(30)}),
            captioned("&Expression:", text_area(id_expression).width(50).lines(3)),
            dav_expression_operators(),
            dav_expression_lists(),
        });
        return {"Computed Field Definition",
            with_buttons(content, {ok(), cancel(), button(id_verify, "&Verify"), button(id_help, "&Help")})};
    }

    std::string expression;
    std::string name;
    // Replaced by verify before the dialog can be confirmed, so the initial value does not reach
    // the caller.
    int result_type = 1;

private:
    void on_init() override
    {
        SendDlgItemMessage(window(), id_name, EM_LIMITTEXT, dav_name_limit);
        set_text(id_expression, expression);
        set_text(id_name, name);
        dav_fill_expression_lists(window(), model_.table, group_level(object_.band), true);
        focus_dialog_item(window(), id_expression);
    }

    void on_command(int id, int code) override
    {
        // The operator buttons and lists of the expression builder share this dialog, so their
        // commands are offered to it first; what it does not handle goes on to the switch.
        if (dav_expression_builder_command(window(), id_expression, id, code))
            return;
        switch (id) {
        case id_verify:
            if (verify())
                MessageBox(window(), expression_ok, where_.caption, MB_ICONEXCLAMATION);
            return;
        case id_help:
            return dav_help_for_dialog(where_.environment, window(), help_keyword);
        }
    }

    // Used by the Verify button and by OK. On success it already writes to expression and
    // result_type, which does no harm after a later Cancel, as the caller then ignores them. It
    // shows a box of its own for each failure, while the message of success is left to the Verify
    // button.
    bool verify()
    {
        const std::string text = text_of(id_expression);
        // Leading blanks are dropped and trailing ones kept: "  a + b" is checked and stored as "a
        // + b". A text of blanks alone counts as empty.
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos) {
            MessageBox(window(), empty_expression, where_.caption, MB_ICONEXCLAMATION);
            return false;
        }
        const DavCheckedExpression checked = dav_verify_expression(
            model_.table, text.substr(start), DavExpressionKind::compute, static_cast<int>(model_.table.groups.size()));
        if (!checked.ok) {
            MessageBox(window(), checked.error, where_.caption, MB_ICONSTOP);
            return false;
        }
        // Stores the same text that was checked, not the raw content of the box.
        expression = text.substr(start);
        result_type = checked.result_type;
        return true;
    }

    // An unchanged name passes although it is in use, by this very field.
    bool name_passes(const std::string& typed)
    {
        // An empty name passes as well and leaves the field unnamed.
        if (typed.empty() || typed == object_.name || dav_name_is_valid(model_, typed, true))
            return true;
        MessageBox(window(), fmt::format("'{}' is not a valid name or is already in use.", typed), where_.caption,
            MB_ICONSTOP);
        return false;
    }

    bool on_ok() override
    {
        // Cut to the limit and put in lower case before the check, so the comparison with the
        // field's present name is made in the form in which names are kept.
        const std::string typed = ascii_lower(text_of(id_name).substr(0, dav_name_limit));
        // The expression comes first, and the name is looked at only when it is valid, so one
        // attempt shows at most one message. The beep follows in both cases.
        if (verify() && name_passes(typed)) {
            name = typed;
            return true;
        }
        MessageBeep(0);
        return false;
    }

    const DavGridformModel& model_;
    const DavDesignObject& object_;
    const DavDialogEnvironment& where_;
};

// A position in the list box serves as the index into this array, so both must have the same
// order. The names are alphabetical; keep them so, as a list box that sorts would otherwise give
// the wrong function.
constexpr std::string_view toolbar_functions[] = {
    "avg", "count", "first", "last", "max", "min", "stdev", "stdevp", "sum", "var", "varp"};

class ToolFunctionDialog final : public PainterDialog {
public:
    explicit ToolFunctionDialog(const SysPainterContext* environment)
        : environment_(environment)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Function for Toolbar",
            with_buttons(captioned("&Functions:", list(id_function_list).with(WS_VSCROLL).lines(8).width(16)),
                {ok(), cancel(), button(id_function_help, "&Help")})};
    }

    // Matches the first line, which on_init selects. LB_SETCURSEL sends no LBN_SELCHANGE, so OK
    // without any choice returns "avg" through this initial value.
    std::size_t chosen = 0;

private:
    enum Control { id_function_list = 110, id_function_help = 111 };

    void on_init() override
    {
        for (const std::string_view name : toolbar_functions)
            SendDlgItemMessage(window(), id_function_list, LB_ADDSTRING, 0, to_lparam(std::string(name).c_str()));
        SendDlgItemMessage(window(), id_function_list, LB_SETCURSEL, 0);
        focus_dialog_item(window(), id_function_list);
    }

    void on_command(int id, int code) override
    {
        if (id == id_function_list && code == LBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessage(window(), id_function_list, LB_GETCURSEL);
            if (index != LB_ERR)
                chosen = static_cast<std::size_t>(index);
        } else if (id == id_function_help) {
            dav_help_for_dialog(environment_, window(), "report toolbar functions");
        }
    }

    const SysPainterContext* environment_;
};

} // namespace

// Nothing when the dialog is cancelled; the range check guards the array access below.
std::optional<std::string> PGFTOOLFUNCTIONDLG(HWND owner, const SysPainterContext* environment)
{
    ToolFunctionDialog dialog(environment);
    if (dialog.run(ToolFunctionDialog::layout(), owner) != 1 || dialog.chosen >= std::size(toolbar_functions))
        return std::nullopt;
    return std::string(toolbar_functions[dialog.chosen]);
}

// The display format for a field that has none, by the type of its result: 3 shows date and time,
// 4 a date, 5 a time. Other types, strings among them, get the general format.
std::string_view dav_compute_default_format(int result_type)
{
    switch (result_type) {
    case 3:
        return "[SHORTDATE] [TIME]";
    case 4:
        return "[SHORTDATE]";
    case 5:
        return "[TIME]";
    default:
        return "[GENERAL]";
    }
}

int dav_compute_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where)
{
    DavDesignObject* object = model.find(object_id);
    if (!object || object->kind != DavObjectKind::Compute)
        return 0;
    ComputeDialog dialog(model, *object, where);
    if (dialog.run(ComputeDialog::layout(), where.owner) != 1)
        return 0;
    // Found again by id after the dialog, since the earlier pointer is not relied on past it.
    object = model.find(object_id);
    if (!object)
        return 0;
    dav_name_set(model, *object, dialog.name);
    // Only an empty format is filled. A format already there stays, even when the new expression
    // gives another type.
    if (object->column.format.empty())
        object->column.format = std::string(dav_compute_default_format(dialog.result_type));
    object->expression = dialog.expression;
    object->modified = model.modified = true;
    return 1;
}

} // namespace kv
