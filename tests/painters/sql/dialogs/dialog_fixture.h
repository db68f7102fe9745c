// A statement on a real database, and the dialogs that edit it worked as the user works them.
#pragma once

#include "dbi/session.h"
#include "painters/sql/dialogs/dialogs.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/link.h"
#include "painters/sql/sql_reader.h"
#include "painters/sql/sql_text.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {

// Sets up a small employee and department database, a statement read from it, and helpers that
// drive a dialog by clicks and keys. The scope given to the dialogs holds plain pointers to the
// session, statement, arguments and changes kept here, so load() must run before a dialog that
// needs a statement is opened. Tests then open a dialog, work it and compare the statement or its
// SQL.
class DialogFixture {
public:
    explicit DialogFixture(Dbms dbms = Dbms::SQLite)
        : database(dbms)
    {
        // The rows cover a null department and a name with a quote. Department 10 has two
        // employees, 20 has two, and one has none.
        database.run("create table employee (emp_id integer, emp_name varchar(20), dept_id integer, salary integer);"
                     "create table department (dept_id integer, dept_name varchar(20));"
                     "insert into employee values (1, 'ann', 10, 1500), (2, 'bob', 10, 1800), (3, 'cy', 20, 900),"
                     " (4, 'di', null, 2000), (5, 'O''Brien', 20, 1200);"
                     "insert into department values (10, 'sales'), (20, 'audit')");
        session = database.connect();
        scope.session = session.get();
        scope.caption = "SQL Painter";
        scope.changes = &changes;
    }

    // Reads a statement as the painter does, with its tables' columns from the database.
    void load(std::string_view kvselect, PdvCallerMode mode = PdvCallerMode::Select)
    {
        PdvReadResult read = pdv_read_kvselect(kvselect, mode, pdv_database_loader(*session));
        // A failed assertion leaves this helper but not the calling test, and the scope then keeps
        // what it had.
        ASSERT_TRUE(read.statement) << read.error;
        statement = std::move(read.statement);
        arguments = read.arguments.empty() ? std::nullopt : std::optional(read.arguments);
        scope.statement = statement.get();
        scope.mode = mode;
        // The scope gets the address of the optional itself, so arguments assigned after load()
        // reach the next dialog without loading again.
        scope.arguments = &arguments;
    }

    std::string sql() const { return pdv_sql_generate(*statement, *session).value_or(""); }
    std::string kvselect() const
    {
        return pdv_write_kvselect(*statement, arguments ? &*arguments : nullptr).value_or("");
    }

    // Starts the dialog and gives its window.
    HWND open(std::function<void()> run, std::string_view caption)
    {
        ui.start(std::move(run));
        const HWND dialog = ui.find(caption);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing window is
        // reported and the test goes on.
        EXPECT_TRUE(dialog) << caption << " is not shown";
        // Every dialog fits the smallest screen it is made for.
        const RECT place = GetWindowRect(dialog);
        EXPECT_LE(place.right - place.left, 800) << caption;
        EXPECT_LE(place.bottom - place.top, 600) << caption;
        return dialog;
    }

    void type_into(HWND dialog, int id, std::string_view text)
    {
        ui.click(GetDlgItem(dialog, id));
        // Selecting the whole text first makes the typing replace it instead of adding to it.
        ui.press('A', with_control);
        ui.type(text);
    }

    // Chooses an item of a drop-down list by keys.
    void choose(HWND dialog, int id, std::string_view text)
    {
        const HWND combo = GetDlgItem(dialog, id);
        ui.click(combo);
        ui.press(VK_HOME);
        // The text is compared before each key, so the first item needs no step and the fourth
        // needs three. The limit ends the search for a text that is not there, and the assertion
        // below then fails.
        for (int step = 0; step < 40 && current(combo) != text; ++step)
            ui.press(VK_DOWN);
        ui.press(VK_RETURN);
        ASSERT_EQ(current(combo), text);
    }

    static std::string current(HWND combo)
    {
        const auto index = static_cast<int>(SendMessage(combo, CB_GETCURSEL));
        // CB_GETCURSEL gives a negative value when nothing is selected, which becomes an empty
        // string.
        return index < 0 ? std::string() : combo_text(combo, index);
    }

    void press_button(HWND dialog, int id)
    {
        ui.click(GetDlgItem(dialog, id));
        ui.settle();
    }

    std::string last_box() const { return ui.boxes().empty() ? std::string() : ui.boxes().back().text; }

    TestDatabase database;
    // Members are destroyed in reverse order, so the session goes before the database it is
    // connected to.
    DbiSessionPtr session;
    std::unique_ptr<PdvStatementGraph> statement;
    std::optional<PdvArgumentList> arguments;
    PdvChanges changes;
    PdvDialogScope scope;
    UiDriver ui;
};

} // namespace kv::test
