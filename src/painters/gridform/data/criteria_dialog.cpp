// A computed expression of the SELECT has a database name made up as "compute_" and four digits; it has no
// column to ask criteria for, and neither has a computed column of the table, which has no database name.
#include "painters/gridform/data/criteria_dialog.h"

#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

enum Control { id_columns = 110, id_help };

bool is_select_expression(std::string_view db_name)
{
    constexpr std::string_view prefix = "compute_";
    return db_name.size() == prefix.size() + 4 && db_name.starts_with(prefix)
        && std::ranges::all_of(db_name.substr(prefix.size()), [](char c) { return c >= '0' && c <= '9'; });
}

class CriteriaDialog final : public PainterDialog {
public:
    explicit CriteriaDialog(DavPainterContext& context)
        : context_(context)
    {
        for (DavTableColumn& column : context.model.table.columns)
            if (!column.db_name.empty() && !is_select_expression(column.db_name))
                offered_.push_back(&column);
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Prompt For Criteria",
            with_buttons(captioned("&Select column(s) to include in criteria dialog:",
                             list(id_columns).with(LBS_MULTIPLESEL).width(36).lines(8)),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        for (const DavTableColumn* column : offered_) {
            const auto at = SendDlgItemMessage(window(), id_columns, LB_ADDSTRING, 0, to_lparam(column->name.c_str()));
            SendDlgItemMessage(window(), id_columns, LB_SETSEL, column->criteria, at);
        }
    }

    void on_command(int id, int) override
    {
        if (id == id_help)
            dav_help_for_dialog(context_.environment, window(), "report retrieval criteria definition");
    }

    bool on_ok() override
    {
        for (std::size_t n = 0; n < offered_.size(); ++n)
            offered_[n]->criteria = SendDlgItemMessage(window(), id_columns, LB_GETSEL, n) > 0;
        context_.model.modified = true;
        return true;
    }

    DavPainterContext& context_;
    std::vector<DavTableColumn*> offered_;
};

} // namespace

bool dav_edit_criteria(DavPainterContext& context)
{
    CriteriaDialog dialog(context);
    return dialog.run(CriteriaDialog::layout(), context.painter_window) == 1;
}

} // namespace kv
