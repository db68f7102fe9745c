// Dragging a table window over the database painter's workspace recomputes the keys of every open table, but a
// table whose window and keys did not change costs no new drawing objects and no repaint, so a step costs about
// the same with 200 tables open as with 10. The dragged table is referenced by the next, so its key line follows.
#include "dbi/catalog.h"
#include "frame/context.h"
#include "frame/frame.h"
#include "frame/registry.h"
#include "painters/table/sheet/workspace.h"
#include "platform/user/mdi.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/ratio.h"
#include "support/sandbox.h"
#include "support/test_database.h"

#include <fmt/core.h>
#include <stdexcept>

namespace kv::bench {
namespace {

constexpr int steps = 200;

// Tables named prefix0 to prefix(n-1), each after the first with a foreign key to the one before.
std::string schema(std::string_view prefix, int tables)
{
    std::string script = fmt::format("create table {}0 (id integer not null primary key, name varchar(20));", prefix);
    for (int i = 1; i < tables; ++i)
        script += fmt::format("create table {0}{1} (id integer not null primary key, parent integer references "
                              "{0}{2} (id), name varchar(20));",
            prefix, i, i - 1);
    return script;
}

// A database painter sheet with the tables of one prefix open and expanded.
class Sheet {
public:
    Sheet(SysPainterContext& context, std::string_view prefix, std::size_t count)
    {
        sheet_ = PDT_CREATE({}, 0, 0, nullptr, context);
        PdtWorkspace* workspace = sheet_ ? pdt_workspace_of(sheet_) : nullptr;
        if (!workspace || !context.connection)
            throw std::runtime_error("The database painter did not open.");
        SendMessage(context.mdi_client, WM_MDIMAXIMIZE, sheet_.value);
        for (const DbiTableEntry& entry : DBI_DATABASELOAD(*context.connection)) {
            if (entry.is_system || !entry.name.starts_with(prefix))
                continue;
            PdtTableDef* table = pdt_open_table(*workspace, entry, sheet_);
            if (!table)
                throw std::runtime_error("A table did not open.");
            SendMessage(table->window, WM_SYSCOMMAND, SC_MAXIMIZE);
            if (entry.name == std::string(prefix) + "0")
                dragged_ = table->window;
        }
        if (workspace->sheet->tables.size() != count || !dragged_)
            throw std::runtime_error("Not every table opened.");
        RedrawWindow(sheet_, nullptr, {}, RDW_UPDATENOW | RDW_ALLCHILDREN);
        start_ = window_rect_in_parent(dragged_);
    }

    // Moves the window a step at a time, as its caption's drag does, and lets everything repaint after each.
    void drag()
    {
        SendMessage(GetParent(sheet_), WM_MDIACTIVATE, sheet_.value);
        for (int step = 0; step < steps; ++step) {
            const int offset = step % 100 < 50 ? step % 50 : 50 - step % 50;
            MoveWindow(dragged_, start_.left + 2 * offset, start_.top + offset, start_.right - start_.left,
                start_.bottom - start_.top, true);
            RedrawWindow(sheet_, nullptr, {}, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }

private:
    HWND sheet_{};
    HWND dragged_{};
    RECT start_{};
};

} // namespace

void run_benchmarks()
{
    test::TestDatabase database(test::Dbms::SQLite);
    database.run(schema("many", 200) + schema("few", 10));
    test::write_file(
        environment_profile_path(), fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nTableDir=0\n", database.dbparm()));
    sys_clear_painter_registry();
    pdt_register_painter();
    const std::unique_ptr<SysPainterContext> context = sys_open_environment({});
    if (!context)
        throw std::runtime_error("The environment did not open.");
    MoveWindow(context->frame, 0, 0, 1024, 768, true);
    {
        // Both sheets stay open and take turns, so that a change in the machine's load falls on both.
        Sheet many(*context, "many", 200);
        Sheet few(*context, "few", 10);
        const MedianPair medians = side_by_side_medians([&] { many.drag(); }, [&] { few.drag(); }, 7);
        report_ratio("dragging a table window in the database painter, 200 tables open against 10", medians.measured,
            medians.baseline, 2.0);
    }
    sys_close_environment(*context);
    sys_clear_painter_registry();
}

} // namespace kv::bench
