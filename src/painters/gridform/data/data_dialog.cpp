// The grid is a Gridform generated for the table's own columns, compiled with the rows already kept, so what the
// developer sees is what the definition will hold. Its rows go back as the engine writes a data clause.
#include "painters/gridform/data/data_dialog.h"

#include "dbi/session.h"
#include "dbi/statements.h"
#include "frame/context.h"
#include "gf/data/interface.h"
#include "gf/definition/generate.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/shared/profiles/connection.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum Control { id_add = 110, id_delete, id_insert, id_retrieve, id_frame, id_grid, id_help, id_clear };
constexpr std::int32_t button_face = 67108864;
constexpr std::string_view look = "gridform(color= {}) text(font.height=-8 font.weight=400 font.face=\"MS Sans Serif\" "
                                  "color=0) column(font.height=-8 font.weight=400 font.face=\"MS Sans Serif\" color=0) "
                                  " style(type=spreadsheet)";

class DataDialog final : public PainterDialog {
public:
    DataDialog(DavPainterContext& context, SysPainterContext& environment)
        : context_(context)
        , environment_(environment)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Data Retained On Save",
            with_buttons(control(id_frame, "static").pixels(420, 200),
                {ok(), cancel(), button(id_add, "&Add"), button(id_insert, "&Insert"), button(id_delete, "&Delete"),
                    button(id_clear, "&Clear All"), button(id_retrieve, "&Retrieve"), button(id_help, "&Help")})};
    }

    std::string rows;
    bool signed_on = false; // the dialog signed on, and signs off when it ends

private:
    const DavTableDesc& table() const { return context_.model.table; }

    void on_init() override
    {
        std::vector<GfColumnDescription> description;
        for (std::size_t n = 0; n < table().columns.size(); ++n) {
            const DavTableColumn& column = table().columns[n];
            if (!column.compute.empty())
                continue;
            description.push_back({.name = fmt::format("column_{}", n),
                .type = static_cast<GfType>(column.type),
                .length = column.length,
                .decimals = column.decimals});
        }
        DbiArgumentList arguments;
        if (table().arguments)
            for (const DavArgument& argument : *table().arguments)
                arguments.push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
        std::string error;
        const GfText source = GFSYNTAXFROMDESC(
            description, table().statement, arguments, fmt::format(fmt::runtime(look), button_face), error);
        GfHandle compiled;
        if (source)
            compiled =
                GFCOMPILE(table().retained_data.empty() ? *source : *source + " " + table().retained_data, &error);
        const HWND frame = item(id_frame);
        const RECT screen = GetWindowRect(frame);
        POINT top_left{screen.left, screen.top}, bottom_right{screen.right, screen.bottom};
        ScreenToClient(window(), top_left);
        ScreenToClient(window(), bottom_right);
        const RECT place{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
        grid_ = GFCREATEWINDOW("",
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL
                | WS_TABSTOP,
            place, window(), id_grid, compiled);
        // In front of the frame that it takes the place of, so that it also takes the frame's turn in the Tab
        // round, first, before the buttons beside it.
        if (grid_) {
            const HWND before_frame = GetWindow(frame, GW_HWNDPREV);
            SetWindowPos(
                grid_, before_frame ? before_frame : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        ShowWindow(frame, SW_HIDE);
        if (!grid_)
            MessageBox(window(), error.empty() ? std::string("The rows cannot be shown.") : error, context_.caption(),
                MB_OK | MB_ICONSTOP);
        if (table().statement.empty())
            ShowWindow(item(id_retrieve), SW_HIDE);
        SetFocus(!table().retained_data.empty() && grid_ ? grid_ : item(IDOK));
    }

    void scroll_to(std::int32_t row)
    {
        if (row > 0)
            SendMessage(grid_, GFM_SCROLL_TO_ROW, 0, row);
    }

    void retrieve()
    {
        SysPainterContext& shared = environment_;
        if (!(shared.connection && shared.connection->connection != 0))
            signed_on = PDX_SIGNON(shared, context_.caption(), window(), PdxSignonMode::current_settings) || signed_on;
        DbiSession* session =
            shared.connection && shared.connection->connection != 0 ? shared.connection.get() : nullptr;
        if (!session)
            return;
        GFSETTRANS(grid_, session);
        SendMessage(grid_, GFM_RETRIEVE);
        GFDBCANCEL(grid_);
        DBI_ROLLBACK(*session);
    }

    void on_command(int id, int) override
    {
        if (!grid_ && id != id_help)
            return;
        switch (id) {
        case id_add:
            scroll_to(static_cast<std::int32_t>(SendMessage(grid_, GFM_INSERT_ROW)));
            break;
        case id_insert: {
            const auto current = static_cast<std::int32_t>(SendMessage(grid_, GFM_GET_ROW));
            scroll_to(static_cast<std::int32_t>(SendMessage(grid_, GFM_INSERT_ROW, 0, current)));
            break;
        }
        case id_delete:
            SendMessage(grid_, GFM_DELETE_ROW);
            break;
        case id_clear:
            SendMessage(grid_, GFM_RESET);
            break;
        case id_retrieve:
            retrieve();
            break;
        case id_help:
            dav_help_for_dialog(context_.environment, window(), "report retaining data");
            return;
        default:
            return;
        }
        SetFocus(grid_);
    }

    bool on_ok() override
    {
        if (!grid_)
            return false;
        SendMessage(grid_, GFM_ACCEPT_TEXT);
        rows = SendMessage(grid_, GFM_ROW_COUNT) > 0 ? GFDESCRIBE(grid_, "gridform.syntax.data").value_or("") : "";
        return true;
    }

    DavPainterContext& context_;
    SysPainterContext& environment_;
    HWND grid_{};
};

} // namespace

bool dav_data_dialog(DavPainterContext& context, SysPainterContext& environment)
{
    gf_register_classes();
    DataDialog dialog(context, environment);
    const bool confirmed = dialog.run(DataDialog::layout(), context.painter_window) == 1;
    if (dialog.signed_on)
        PDX_SIGNOFF(environment);
    if (!confirmed)
        return false;
    context.model.table.retained_data = std::move(dialog.rows);
    context.model.modified = true;
    return true;
}

} // namespace kv
