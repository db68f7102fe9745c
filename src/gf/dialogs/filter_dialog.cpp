// The dialog in which the user writes a filter expression, with lists of the functions and columns and buttons for
// the comparisons, which all insert their text at the caret. OK and Verify check the text as a filter; an empty text
// is accepted, and removes the filter.
#include "gf/data/connection.h"
#include "gf/definition/info.h"
#include "gf/definition/services.h"
#include "gf/dialogs/dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/system.h"

namespace kv {

namespace {

enum Control {
    id_text = 103,
    id_verify,
    id_functions,
    id_columns,
    id_less,
    id_greater,
    id_at_least,
    id_at_most,
    id_open = 112,
    id_close,
    id_help,
};

constexpr std::string_view filter_is_ok = "Filter is OK.";
constexpr std::string_view default_caption = "Gridform";

struct Operator {
    int id;
    std::string_view text;
};
constexpr Operator operators[] = {
    {id_less, "<"}, {id_greater, ">"}, {id_at_most, "<="}, {id_at_least, ">="}, {id_open, "("}, {id_close, ")"}};

DialogTemplate filter_template()
{
    using namespace dlg;
    Items operator_buttons;
    for (const Operator& op : operators)
        operator_buttons.push_back(button(op.id, std::string(op.text)).width(4));
    return {"Specify Filter",
        with_buttons(
            column({edit(id_text).width(64),
                row({captioned("Functions:", list(id_functions).with(WS_HSCROLL).width(28).lines(10)),
                    captioned("Columns:", list(id_columns).width(22).lines(10)),
                    column({label(" "),
                        grid({{operator_buttons[0], operator_buttons[1]}, {operator_buttons[2], operator_buttons[3]},
                            {operator_buttons[4], operator_buttons[5]}}),
                        space()})})}),
            {ok(), cancel(), button(id_verify, "&Verify"), button(id_help, "&Help")})};
}

// The database name of a column without a name, after its table or its function's parenthesis.
std::string_view database_name(const GfColumn& column)
{
    if (!column.db_name)
        return {};
    const std::string_view name = *column.db_name;
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos)
        return name.substr(dot + 1);
    if (const size_t parenthesis = name.rfind(')'); parenthesis != std::string_view::npos)
        return name.substr(parenthesis + 1);
    return name;
}

std::string column_entry(const GfColumn& column, int number)
{
    if (!column.name.empty())
        return column.name;
    return "#" + std::to_string(number) + "=" + std::string(database_name(column));
}

// What a Columns entry puts into the expression: the name, or for "#3=salary" the number it shows.
std::string column_reference(std::string_view entry)
{
    if (!entry.empty() && IsCharAlpha(entry.front()))
        return " " + std::string(entry) + " ";
    const std::string_view number = entry.substr(1, entry.find('=') - 1);
    return " #" + std::string(number) + " ";
}

class FilterDialog : public DialogHandler {
public:
    explicit FilterDialog(GfInstance& instance)
        : instance_(instance)
    {
    }

    std::string filter;

private:
    void on_init() override
    {
        show_dialog_item(window(), id_help, instance_.help.file.has_value());
        if (const GfAttrRef& current = instance_.table.filter_expr)
            SetDlgItemText(window(), id_text, current->text);
        const GfTable& table = instance_.table;
        for (int number = 1; number <= table.last_column(); ++number) {
            const GfColumn& column = table.column(number);
            if (!column.compute_expr && !column.destroyed && !gf_is_blob(column.type))
                list_add(item(id_columns), column_entry(column, number));
        }
        GFINFOFUNCTIONS(item(id_functions), 0);
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_verify:
            if (verified())
                MessageBox(window(), filter_is_ok, caption(), MB_ICONEXCLAMATION);
            return;
        case id_help:
            gf_show_help(instance_, instance_.help.set_filter);
            return;
        case id_functions:
        case id_columns:
            if (code == LBN_SELCHANGE)
                on_entry_chosen(id);
            return;
        }
        for (const Operator& op : operators) {
            if (id == op.id)
                insert(" " + std::string(op.text) + " ");
        }
    }

    bool on_ok() override
    {
        if (!verified()) {
            MessageBeep(MB_OK);
            return false;
        }
        filter = GetDlgItemText(window(), id_text);
        return true;
    }

    void on_entry_chosen(int list_id)
    {
        const std::vector<int> chosen = list_selection(item(list_id));
        if (chosen.empty())
            return;
        const std::string entry = list_text(item(list_id), chosen.front());
        SendDlgItemMessage(window(), list_id, LB_SETCURSEL, static_cast<WPARAM>(-1));
        insert(list_id == id_columns ? column_reference(entry) : entry);
    }

    // Replaces the selection. A function's template then has its arguments selected, so that typing replaces them.
    void insert(std::string_view text) const
    {
        const HWND edit = item(id_text);
        const int at = edit_selection(edit).start;
        edit_replace_selection(edit, text);
        const size_t open = text.find('(');
        const size_t close = open == std::string_view::npos ? open : text.find(')', open);
        if (close != std::string_view::npos && close > open + 1)
            edit_select(edit, at + static_cast<int>(open) + 1, at + static_cast<int>(close));
        SetFocus(edit);
    }

    bool verified() const
    {
        const std::string text = GetDlgItemText(window(), id_text);
        if (trim(text).empty())
            return true;
        GfExprSymbols symbols = gf_build_expr_symbols(instance_);
        std::string error;
        if (GFINFOVERIFYFILTER(symbols, text, error))
            return true;
        MessageBox(window(), error, caption(), MB_ICONEXCLAMATION);
        return false;
    }

    std::string caption() const { return instance_.message_title.value_or(std::string(default_caption)); }

    GfInstance& instance_;
};

} // namespace

GfText gf_filter_dialog(GfInstance& instance)
{
    FilterDialog dialog(instance);
    return gf_run_dialog(instance, dialog, filter_template()) ? GfText(dialog.filter) : std::nullopt;
}

} // namespace kv
