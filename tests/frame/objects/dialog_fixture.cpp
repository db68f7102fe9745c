#include "frame/objects/dialog_fixture.h"

#include "objmgr/context.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "painters/kit/kit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "support/sandbox.h"

namespace kv::test {

// As in the program, the dialogs have the kit's look.
DialogFixture::DialogFixture()
{
    kvc_init_library();
    context.ob_context = OB_MGR_INIT();
    context.ob_context->typedef_library_path = build_path("lib/kvtyp030.dll");
    // The system classes, whose names no object may take.
    EXPECT_TRUE(OB_OPEN_TYPEDEF_GROUP(*context.ob_context));
}

std::string DialogFixture::make_library(const std::string& name, const std::vector<FixtureEntry>& entries)
{
    const std::string path = scratch_path(name);
    write_file(path + ".keep", "");
    delete_file(path);
    EXPECT_EQ(LMI_CREATE_LIBRARY(path, "a library of the test"), LmiResult::ok);
    LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read_write);
    for (const FixtureEntry& entry : entries)
        EXPECT_EQ(
            lmi_store_entry(*library, entry.name, bytes_of("contents of " + entry.name), entry.comment), LmiResult::ok);
    LMI_CLOSE_LIBRARY(library);
    return path;
}

void DialogFixture::set_search_path(const std::vector<std::string>& libraries)
{
    OB_SET_LIBLIST(*context.ob_context, libraries);
}

bool DialogFixture::has_entry(const std::string& library, const std::string& entry)
{
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    return opened && LMI_FIND_ENTRY(*opened, entry) == LmiResult::ok;
}

HWND DialogFixture::item(int id) const
{
    return GetDlgItem(dialog, id);
}

std::vector<std::string> DialogFixture::lines(int list_id) const
{
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessage(item(list_id), LB_GETCOUNT));
    for (int index = 0; index < count; ++index)
        texts.push_back(list_text(item(list_id), index));
    return texts;
}

POINT DialogFixture::line_of(int list_id, int index) const
{
    RECT line;
    SendMessage(item(list_id), LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&line));
    return line.center();
}

HWND DialogFixture::wait_for(std::string_view title)
{
    dialog = ui.find(title);
    return dialog;
}

} // namespace kv::test
