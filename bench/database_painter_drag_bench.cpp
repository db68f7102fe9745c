// Dragging a table window over the database painter's workspace recomputes the keys of every open table, but a
// table whose window and keys did not change costs no new drawing objects and no repaint, so a step costs about
// the same with 200 tables open as with 10. The dragged table is referenced by the next, so its key line follows.
#include "dbi/catalog.h"
#include "frame/context.h"
#include "frame/frame.h"
#include "frame/registry.h"
#include "painters/table/workspace.h"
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

// Tables t0 to t(n-1), each after the first with a foreign key to the one before.
std::string schema(int tables)
{
    std::string script = "create table t0 (id integer not null primary key, name varchar(20));";
    for (int i = 1; i < tables; ++i)
        script += fmt::format("create table t{} (id integer not null primary key, parent integer references t{} (id), "
                              "name varchar(20));",
            i, i - 1);
    return script;
}

class Workspace {
public:
    explicit Workspace(int tables)
    {
        database_.run(schema(tables));
        test::write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nTableDir=0\n", database_.dbparm()));
        sys_clear_painter_registry();
        pdt_register_painter();
        context_ = sys_open_environment({});
        if (!context_)
            throw std::runtime_error("The environment did not open.");
        MoveWindow(context_->frame, 0, 0, 1024, 768, true);
        sheet_ = sys_open_painter_command(*context_, pdt_painter_command, nullptr);
        PdtWorkspace* workspace = sheet_ ? pdt_workspace_of(sheet_) : nullptr;
        if (!workspace || !context_->connection)
            throw std::runtime_error("The database painter did not open.");
        for (const DbiTableEntry& entry : DBI_DATABASELOAD(*context_->connection)) {
            if (entry.is_system || !entry.name.starts_with('t'))
                continue;
            PdtTableDef* table = pdt_open_table(*workspace, entry, sheet_);
            if (!table)
                throw std::runtime_error("A table did not open.");
            SendMessage(table->window, WM_SYSCOMMAND, SC_MAXIMIZE);
            if (entry.name == "t0")
                dragged_ = table->window;
        }
        if (workspace->sheet->tables.size() != static_cast<std::size_t>(tables) || !dragged_)
            throw std::runtime_error("Not every table opened.");
        RedrawWindow(sheet_, nullptr, {}, RDW_UPDATENOW | RDW_ALLCHILDREN);
        start_ = window_rect_in_parent(dragged_);
    }
    ~Workspace()
    {
        sys_close_environment(*context_);
        sys_clear_painter_registry();
    }

    // Moves the window a step at a time, as its caption's drag does, and lets everything repaint after each.
    void drag()
    {
        for (int step = 0; step < steps; ++step) {
            const int offset = step % 100 < 50 ? step % 50 : 50 - step % 50;
            MoveWindow(dragged_, start_.left + 2 * offset, start_.top + offset, start_.right - start_.left,
                start_.bottom - start_.top, true);
            RedrawWindow(sheet_, nullptr, {}, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }

private:
    test::TestDatabase database_{test::Dbms::SQLite};
    std::unique_ptr<SysPainterContext> context_;
    HWND sheet_{};
    HWND dragged_{};
    RECT start_{};
};

double drag_seconds(int tables)
{
    Workspace workspace(tables);
    return seconds([&] { workspace.drag(); });
}

} // namespace

void run_benchmarks()
{
    report_ratio("dragging a table window in the database painter, 200 tables open against 10", drag_seconds(200),
        drag_seconds(10), 2.0);
}

} // namespace kv::bench
