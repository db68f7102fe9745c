// The grid is read only on OK, where every rule and message is checked as the running Gridform will evaluate it,
// so a definition with n columns costs n checks of each kind.
#include "painters/gridform/data/column_specs_dialog.h"

#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "painters/gridform/expression_checks.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum Control { id_help = 110, id_grid = 111 };
enum GridColumn { name_column = 1, type_column, initial_column, validation_column, message_column, dbname_column };
constexpr std::int32_t button_face = 67108864;
constexpr std::string_view not_a_string = "Validation message must result in a string.";

std::string type_text(const DavTableColumn& column)
{
    switch (column.type) {
    case 1:
        return fmt::format("char({})", column.length);
    case 2:
        return "number";
    case 3:
        return "datetime";
    case 4:
        return "date";
    case 5:
        return "time";
    case 6:
        return "timestamp";
    case 10:
        return fmt::format("decimal({})", column.decimals);
    default:
        return "???";
    }
}

bool blank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

class ColumnSpecsDialog final : public PainterDialog {
public:
    ColumnSpecsDialog(DavGridformModel& model, const DavDialogEnvironment& where, bool report)
        : model_(model)
        , where_(where)
        , report_(report)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        DialogItem grid = control(id_grid, std::string(gf_class_name), WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP)
                              .pixels(600, 220);
        grid.text = "kvgfo030.dll(column_fields)";
        Items buttons{ok()};
        if (!report_)
            buttons.push_back(cancel());
        buttons.push_back(button(id_help, "&Help"));
        return {"Column Specifications", with_buttons(std::move(grid), std::move(buttons))};
    }

private:
    HWND grid() const { return item(id_grid); }

    // The columns that the dialog lists: those the table has of its own, not the computed ones.
    std::vector<DavTableColumn*> columns()
    {
        std::vector<DavTableColumn*> listed;
        for (DavTableColumn& column : model_.table.columns)
            if (column.compute.empty())
                listed.push_back(&column);
        return listed;
    }

    void on_init() override
    {
        GFMODIFY(grid(), fmt::format("gridform.color={} gridform.selected.mouse=no", button_face));
        for (const DavTableColumn* column : columns()) {
            const auto row = static_cast<std::int32_t>(SendMessage(grid(), GFM_INSERT_ROW, 0, 0));
            GFSETITEMSTRING(grid(), row, name_column, column->name);
            if (!column->db_name.empty())
                GFSETITEMSTRING(grid(), row, dbname_column, column->db_name);
            GFSETITEMSTRING(grid(), row, type_column, type_text(*column));
            GFSETITEMSTRING(grid(), row, initial_column, column->initial);
            GFSETITEMSTRING(grid(), row, validation_column, column->validation);
            GFSETITEMSTRING(grid(), row, message_column, column->validation_message);
        }
        if (report_)
            GFMODIFY(grid(),
                fmt::format("gridform.readonly=yes #{}.visible=0 #{}.visible=0 #{}.visible=0", initial_column,
                    validation_column, message_column));
    }

    void on_command(int id, int) override
    {
        if (id == id_help)
            dav_help_for_dialog(
                where_.environment, window(), report_ ? "report column specifications" : "report initial values");
    }

    std::string cell(std::int32_t row, int column) const
    {
        std::string text;
        GFGETITEMSTRING(grid(), row, column, text);
        return text;
    }

    bool stop_at(std::int32_t row, int column, std::string_view message, unsigned icon)
    {
        MessageBox(window(), message, where_.caption, MB_OK | icon);
        SendMessage(grid(), GFM_SCROLL_TO_ROW, 0, row);
        GFSETCURRENTROWCOL(grid(), row, column);
        SetFocus(grid());
        return false;
    }

    bool on_ok() override
    {
        if (report_)
            return true;
        if (static_cast<std::int32_t>(SendMessage(grid(), GFM_ACCEPT_TEXT)) < 0)
            return false;
        const std::vector<DavTableColumn*> listed = columns();
        struct Specs {
            std::string initial, validation, message;
        };
        std::vector<Specs> specs;
        for (std::size_t n = 0; n < listed.size(); ++n) {
            const auto row = static_cast<std::int32_t>(n + 1);
            Specs spec{cell(row, initial_column), cell(row, validation_column), cell(row, message_column)};
            if (blank(spec.validation))
                spec.validation.clear();
            if (blank(spec.message))
                spec.message.clear();
            if (!spec.validation.empty()) {
                const DavCheckedExpression rule =
                    dav_verify_expression(model_.table, spec.validation, DavExpressionKind::filter);
                if (!rule.ok)
                    return stop_at(row, validation_column, rule.error, MB_ICONSTOP);
            }
            if (!spec.message.empty()) {
                const DavCheckedExpression message =
                    dav_verify_expression(model_.table, spec.message, DavExpressionKind::compute);
                if (!message.ok)
                    return stop_at(row, message_column, message.error, MB_ICONSTOP);
                if (message.result_type != 1)
                    return stop_at(row, message_column, not_a_string, MB_ICONEXCLAMATION);
            }
            specs.push_back(std::move(spec));
        }
        for (std::size_t n = 0; n < listed.size(); ++n) {
            listed[n]->initial = std::move(specs[n].initial);
            listed[n]->validation = std::move(specs[n].validation);
            listed[n]->validation_message = std::move(specs[n].message);
        }
        return true;
    }

    DavGridformModel& model_;
    const DavDialogEnvironment& where_;
    bool report_;
};

} // namespace

int dav_column_specs_dialog(DavGridformModel& model, const DavDialogEnvironment& where, bool report)
{
    ColumnSpecsDialog dialog(model, where, report);
    if (dialog.run(dialog.layout(), where.owner) != 1 || report)
        return 0;
    model.modified = true;
    return 1;
}

} // namespace kv
