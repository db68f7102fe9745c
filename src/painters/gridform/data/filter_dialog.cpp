// The filter is checked by the engine against the result-set columns; a placeholder-named column is inserted by
// its number, since its name is no identifier.
#include "painters/gridform/data/filter_dialog.h"

#include "gf/definition/expr_compiler.h"
#include "gf/definition/info.h"
#include "painters/gridform/object_names.h"
#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum Control {
    id_filter = 110,
    id_verify,
    id_columns,
    id_functions,
    id_less,
    id_greater,
    id_greater_equal,
    id_less_equal,
    id_open,
    id_close,
    id_help,
};

constexpr std::string_view filter_ok = "Filter is OK.";

bool names_a_column(std::string_view name)
{
    return !name.empty() && is_ascii_letter(name[0]);
}

class FilterDialog final : public PainterDialog {
public:
    explicit FilterDialog(DavPainterContext& context)
        : context_(context)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const auto insert = [](int id, std::string text) { return button(id, std::move(text)).width(4); };
        const DialogItem content = column({
            captioned("&Filter:", text_area(id_filter).width(56).lines(5)),
            row({
                captioned("C&olumns:", list(id_columns).width(20).lines(6)),
                captioned("F&unctions:", list(id_functions).with(LBS_SORT | WS_HSCROLL).width(26).lines(6)),
                grid({{insert(id_less, "<"), insert(id_greater, ">")},
                    {insert(id_less_equal, "<="), insert(id_greater_equal, ">=")},
                    {insert(id_open, "("), insert(id_close, ")")}}),
            }),
        });
        return {"Specify Filter",
            with_buttons(content, {ok(), cancel(), button(id_verify, "&Verify"), button(id_help, "&Help")})};
    }

    std::string checked_text;

private:
    const DavTableDesc& table() const { return context_.model.table; }

    void on_init() override
    {
        set_text(id_filter, table().filter);
        for (const DavTableColumn& column : table().columns) {
            if (!column.compute.empty())
                break;
            SendDlgItemMessage(window(), id_columns, LB_ADDSTRING, 0, to_lparam(column.name.c_str()));
        }
        GFINFOFUNCTIONS(item(id_functions), 0);
    }

    std::string list_text(int list, LRESULT index) const
    {
        std::string text(static_cast<std::size_t>(SendDlgItemMessage(window(), list, LB_GETTEXTLEN, index)), '\0');
        SendDlgItemMessage(window(), list, LB_GETTEXT, index, to_lparam(text.data()));
        return text;
    }

    void on_command(int id, int code) override
    {
        constexpr std::pair<int, std::string_view> operators[] = {{id_less, " < "}, {id_greater, " > "},
            {id_less_equal, " <= "}, {id_greater_equal, " >= "}, {id_open, " ( "}, {id_close, " ) "}};
        for (const auto& [button, text] : operators)
            if (id == button) {
                dav_paste_into_expression(window(), id_filter, text);
                return;
            }
        if ((id == id_columns || id == id_functions) && code == LBN_SELCHANGE) {
            const LRESULT chosen = SendDlgItemMessage(window(), id, LB_GETCURSEL);
            if (chosen < 0)
                return;
            std::string text = list_text(id, chosen);
            if (id == id_columns)
                text = names_a_column(text) ? " " + text + " " : fmt::format(" #{} ", chosen + 1);
            SendDlgItemMessage(window(), id, LB_SETCURSEL, WPARAM(-1));
            dav_paste_into_expression(window(), id_filter, text);
        } else if (id == id_verify) {
            if (check())
                MessageBox(window(), filter_ok, context_.caption(), MB_OK | MB_ICONEXCLAMATION);
        } else if (id == id_help) {
            dav_help_for_dialog(context_.environment, window(), "report filter");
        }
    }

    // The engine's verdict on the typed text; a blank text is no filter and passes.
    bool check()
    {
        std::string text = text_of(id_filter);
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            checked_text.clear();
            return true;
        }
        GfExprSymbols symbols;
        for (const DavTableColumn& column : table().columns) {
            if (!column.compute.empty())
                break;
            symbols.add_column(names_a_column(column.name) ? column.name : std::string(),
                static_cast<GfType>(column.type), column.length);
        }
        std::string error;
        if (!GFINFOVERIFYFILTER(symbols, text, error)) {
            MessageBox(window(), error.empty() ? std::string("Filter is not valid.") : error, context_.caption(),
                MB_OK | MB_ICONSTOP);
            return false;
        }
        checked_text = std::move(text);
        return true;
    }

    bool on_ok() override
    {
        if (check())
            return true;
        MessageBeep();
        return false;
    }

    DavPainterContext& context_;
};

} // namespace

bool dav_edit_filter(DavPainterContext& context)
{
    FilterDialog dialog(context);
    if (dialog.run(FilterDialog::layout(), context.painter_window) != 1)
        return false;
    context.model.table.filter = dialog.checked_text;
    context.model.modified = true;
    return true;
}

} // namespace kv
