// The painter opened on New against a small database of parts, as the developer meets it.
#pragma once

#include "bgraph/draw_button.h"
#include "frame/context.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/kit/kit.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "shared/environment_profile.h"
#include "support/script_fixture.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {

// Drives the painter through its own windows. The fixture makes a parts table of three rows, a
// library holding an empty application and a painter context connected to the database. A test
// typically calls open_new, clicks a style, presses Return, answers the Quick Select and reads the
// model of active_sheet; save_as followed by retrieving_control then shows that the stored
// definition loads and retrieves. The helpers share ui, context, compiled and database, so they
// need SetUp to have finished, and they act on whichever dialog is open at that moment.
enum NewSource { quick_select = 123, sql_select = 110, query = 111, external = 112, stored_procedure = 113 };
enum NewStyle { crosstab = 125, freeform = 115, graph = 124, grid = 116, group = 126, tabular = 114 };
constexpr int options = 121;
constexpr int table_list = 6810, all_columns = 6813;

inline bool pressed(HWND dialog, int id)
{
    return SendMessage(GetDlgItem(dialog, id), draw_button_get_state) != 0;
}

// Replaces a field's text as typed.
inline void retype(UiDriver& ui, HWND field, std::string_view text)
{
    // The typing names no window, so the field has to hold the focus before the keys are sent.
    SetFocus(field);
    const bool combo = GetClassName(field) == "combobox";
    // The two messages read their arguments differently. CB_SETEDITSEL takes start and end from
    // the low and high words, 0 and 32767; EM_SETSEL takes the whole value as the end, 32767 *
    // 65536, which is past any text here. Either way everything is selected and the typing
    // replaces it.
    SendMessage(field, combo ? CB_SETEDITSEL : EM_SETSEL, 0, MAKELONG(0, 32767));
    ui.type(text);
}

// On SQLite, or with a parameter on the DBMS that it names.
template <typename Base = testing::Test>
class GridformPainterFixture : public Base {
protected:
    static Dbms dbms()
    {
        // The branch is discarded at compile time for plain testing::Test, which has no GetParam
        // to call.
        if constexpr (std::is_same_v<Base, testing::TestWithParam<Dbms>>)
            return Base::GetParam();
        return Dbms::SQLite;
    }

    void SetUp() override
    {
        // A profile left by an earlier test would carry its settings into this one, so it goes
        // before the environment is opened.
        delete_file(environment_profile_path());
        kvc_init_library();
        database.run("create table parts (id integer primary key, name varchar(20), price decimal(8,2));"
                     "insert into parts values (1, 'bolt', 0.25), (2, 'nut', 0.10), (3, 'gear', 12.50)");
        // A fatal failure here leaves SetUp and skips the test's body, but TearDown still runs,
        // with no context yet.
        ASSERT_TRUE(compiled.compile({application("")})) << compiled.errors();
        ASSERT_TRUE(compiled.save_and_reload());
        dav_register_painter();
        context = sys_open_environment({compiled.library(), "app"});
        ASSERT_TRUE(context);
        context->connection = database.connect();
        // The filter reads context whenever a message passes, so the context must outlive the
        // driver.
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
        ui.resize(context->frame, 1024, 768);
    }
    void TearDown() override
    {
        // The context is null when SetUp stopped early.
        if (context)
            context->connection.reset();
    }

    // Opens the painter with nothing chosen and asks for a new object: the New dialog.
    HWND open_new()
    {
        ui.start([&] { DAV_CREATE({}, 0, 0, nullptr, *context); });
        ui.settle();
        const HWND open = GetActiveWindow();
        const HWND new_button = GetDlgItem(open, pl_control::new_button);
        if (!new_button) {
            // The ASSERT macros return nothing and so cannot stand in a function that gives a
            // window; the failure is recorded and the null result stops the caller at its own
            // ASSERT_TRUE.
            ADD_FAILURE() << "no New in " << GetWindowText(open) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
            return {};
        }
        ui.click(new_button);
        ui.settle();
        const HWND found = ui.find("New Gridform");
        if (!found)
            ADD_FAILURE() << "active: " << GetWindowText(GetActiveWindow()) << " running " << ui.is_running()
                          << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        return found;
    }

    // In the Quick Select, which must be showing: every column of the parts table.
    void quick_select_parts()
    {
        const HWND quick = ui.find("Quick Select");
        ASSERT_TRUE(quick) << GetWindowText(GetActiveWindow());
        const HWND tables = GetDlgItem(quick, table_list);
        RECT line;
        // Entry 0 is taken whatever its name is: it is parts only while no other table is listed
        // before it.
        SendMessage(tables, LB_GETITEMRECT, 0, to_lparam(&line));
        ui.click(tables, line.center());
        ui.click(GetDlgItem(quick, all_columns));
        ui.click(GetDlgItem(quick, IDOK));
    }

    // Picks the named table in the open Quick Select dialog and all its columns; gives the dialog.
    HWND quick_select_all_of(std::string_view name)
    {
        const HWND quick = ui.find("Quick Select");
        const HWND tables = quick ? GetDlgItem(quick, table_list) : HWND{};
        // A start of -1 searches the list from its top. The temporary string lasts until
        // SendMessage has returned.
        const LRESULT at =
            SendMessage(tables, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(std::string(name).c_str()));
        if (at < 0)
            return {};
        RECT line;
        SendMessage(tables, LB_GETITEMRECT, static_cast<WPARAM>(at), to_lparam(&line));
        ui.click(tables, line.center());
        ui.click(GetDlgItem(quick, all_columns));
        // OK is left to the caller, so the dialog is still open here.
        return quick;
    }

    // Callers test the result and its loaded flag before they use the model.
    DavSheet* active_sheet() { return dav_sheet(sys_active_sheet(*context)); }

    // File Save of the untitled sheet, under that name.
    void save_as(std::string_view name)
    {
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        ui.settle();
        const HWND field = GetDlgItem(GetActiveWindow(), pl_control::name_edit);
        ASSERT_TRUE(field);
        SetFocus(field);
        // From 0 to -1 selects all the text, so that a name already there is replaced.
        SendMessage(field, EM_SETSEL, 0, -1);
        ui.type(name);
        ui.press(VK_RETURN);
        ui.settle();
    }

    // The stored object in a hidden Gridform control on the frame, which has retrieved; null when it cannot load.
    HWND retrieving_control(std::string_view name, std::int32_t& rows)
    {
        const std::string libraries[] = {compiled.library()};
        const GfHandle stored = GFLOADLIBRARY(libraries, name, context->ob_context.get());
        if (!stored)
            return {};
        const HWND control = GFCREATEWINDOW("", WS_CHILD, RECT::at({}, {600, 400}), context->frame, 1, stored);
        if (!control)
            return {};
        // The retrieve runs over the control's transaction, so that is set first. The caller
        // destroys the control; rows stays untouched when null is returned.
        GFSETTRANS(control, context->connection.get());
        rows = GFRETRIEVE(control);
        return control;
    }

    // Members are destroyed in reverse order: ui goes first, while the context its filter uses is
    // still there, and the database goes last.
    TestDatabase database{dbms()};
    ScriptFixture compiled;
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

using NewGridform = GridformPainterFixture<>;

} // namespace kv::test
