// Runs an edit-style dialog on a real catalog, and works it as a user would.
#pragma once

#include "dbi/edit_style.h"
#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "painters/kit/kit.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "platform/controls/combo_box.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <optional>

namespace kv::test {

using StyleEntry = int (*)(HWND, DavEditStyleRequest&);

// Runs an edit-style dialog from its entry function and lets the test work its controls while it
// is open. open and open_catalog fill `request`, and start passes it to the entry through the
// driver and keeps the active window as `dialog`. The helpers below address that window by control
// id, so a dialog has to be opened before they are used. What the entry returns lands in `result`,
// and stored reads the style's rows back from the catalog.
class StyleDialogTest : public testing::Test {
protected:
    StyleDialogTest()
    {
        kvc_init_library();
        gf_register_classes();
    }

    // Painter mode on `block`.
    HWND open(StyleEntry entry, DavEditStyleBlock& block)
    {
        // The request is assigned as a whole, so no setting of an earlier open stays behind. It
        // keeps a pointer to `block`, which therefore has to outlive the dialog.
        request = {.session = session.get(), .caption = "Gridform", .block = &block};
        return start(entry);
    }

    // Catalog mode, for a new style or one of that name.
    HWND open_catalog(StyleEntry entry, std::string_view name = {})
    {
        // An empty name means a new style: open_catalog(entry) sets new_style, while
        // open_catalog(entry, "money") clears it and passes the name.
        request = {.session = session.get(),
            .caption = "Database",
            .catalog_mode = true,
            .new_style = name.empty(),
            .style_name = std::string(name)};
        return start(entry);
    }

    HWND start(StyleEntry entry)
    {
        // Set here because both open functions overwrite the whole request.
        request.object_manager = object_manager;
        result.reset();
        // `entry` is captured by value because the lambda must not depend on start's own
        // parameter.
        ui.start([this, entry] { result = entry({}, request); });
        dialog = GetActiveWindow();
        expect_fits_small_screen();
        return dialog;
    }

    // The dialogs are usable on a screen of 800 by 600.
    void expect_fits_small_screen() const
    {
        const RECT frame = GetWindowRect(dialog);
        EXPECT_LE(frame.width(), 800) << GetWindowText(dialog);
        EXPECT_LE(frame.height(), 600) << GetWindowText(dialog);
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    void enter(int id, std::string_view text)
    {
        focus_dialog_item(dialog, id);
        ui.type(text);
    }

    void click(std::string_view label) { ui.click(ui.find(label, dialog)); }
    void click(int id) { ui.click(item(id)); }
    bool checked(int id) const { return IsDlgButtonChecked(dialog, id) != 0; }

    // Picks the entry of a drop-down list by typing its first letter.
    void choose(int id, std::string_view text)
    {
        focus_dialog_item(dialog, id);
        // The view need not end in a null character, hence the copy, which lives until SendMessage
        // has returned. The -1 starts the search at the top of the list.
        const auto index = SendMessage(item(id), CB_FINDSTRINGEXACT, -1, to_lparam(std::string(text).c_str()));
        ASSERT_NE(index, CB_ERR) << text;
        // Home gives a known start, whatever was selected before: an entry at index 2 is then
        // reached by two presses of Down.
        ui.press(VK_HOME);
        for (LRESULT step = 0; step < index; ++step)
            ui.press(VK_DOWN);
    }

    std::string cell(int table, int32_t row, int column) const
    {
        std::string text;
        GFGETITEMSTRING(item(table), row, column, text);
        return text;
    }

    std::vector<std::string> stored(std::string_view name)
    {
        // Ordered by sequence number, so that a test can compare the rows by position.
        return database.rows("select kve_seqn, kve_type, kve_edit, kve_work from kvcatedt where kve_name = '"
            + std::string(name) + "' order by kve_seqn");
    }

    // Members are built in this order and destroyed in reverse: the session is opened from the
    // database, so it must be declared after it and is gone before it.
    TestDatabase database;
    DbiSessionPtr session = database.dialog_connect();
    DavEditStyleRequest request;
    const ObContext* object_manager = nullptr; // whose libraries offer drop-down Gridforms
    // Empty from start until the entry returns.
    std::optional<int> result;
    HWND dialog{};
    UiDriver ui;
};

} // namespace kv::test
