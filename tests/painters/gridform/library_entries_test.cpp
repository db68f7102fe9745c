// Saving a Gridform stores its source and its compiled image; opening recompiles a stale image; a failed
// save says why and keeps what was stored; and a saved Gridform runs in an application.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/library_entries.h"
#include "painters/gridform/source_writer.h"
#include "sample_gridform.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace kv::test {
namespace {

// Saves the sample model into a scratch library and compares what the library then holds with what
// the model generates. Two readers fetch an entry's text and its time stamp straight from the
// library file, so the checks do not lean on the save's own report. The failure tests take a copy
// of the stored entries before the save and compare it afterwards, together with the model's
// modified flag. Opening is tested by deleting the image or storing a newer source, and the last
// test runs a saved Gridform inside an application.
DavGridformModel sample_model()
{
    std::string error;
    const GfHandle compiled = GFCOMPILE(everything, &error);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(compiled) << error;
    DavGridformModel model = dav_load_definition(*compiled);
    // Set so that a test can see a good save clear the flag and a failed one leave it.
    model.modified = true;
    return model;
}

// Gives an empty string both when the library does not open and when the entry cannot be loaded,
// so a caller must check for empty before it trusts a comparison.
std::string stored_source(const DavObjectName& name)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    std::string text;
    if (!library || lmi_load_entry(*library, name.source_entry(), text) != LmiResult::ok)
        return {};
    return text;
}

// Gives 0 for an entry that is not there, which lets a test for existence compare with 0.
std::uint32_t stamp(const DavObjectName& name, const std::string& entry)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    LmiEntryInfo info;
    return library && LMI_GET_ENTRY_INFO(*library, entry, info) == LmiResult::ok ? info.time_stamp : 0;
}

class GridformEntries : public testing::Test {
protected:
    // The members below are initialised before this body runs, so the name already holds the
    // scratch path.
    GridformEntries() { LMI_CREATE_LIBRARY(name.library); }

    DavObjectName name{scratch_path("orders.kvl"), "d_orders"};
    UiDriver ui; // answers the message boxes
    DavSaveRequest request{.caption = "Gridform"};
};

TEST_F(GridformEntries, SavesTheSourceWithItsZeroByteAndTheCompiledImage)
{
    DavGridformModel model = sample_model();
    ASSERT_TRUE(dav_save_definition(model, name, request));
    EXPECT_FALSE(model.modified);
    const std::string source = stored_source(name);
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(source.back(), '\0');
    // The closing zero byte is part of the stored entry but not of the generated text, so it is
    // cut off before the two are compared.
    EXPECT_EQ(source.substr(0, source.size() - 1), dav_gen_syntax(model));
    EXPECT_NE(stamp(name, name.compiled_entry()), 0U);

    // Opened, it is the same definition, and written again it is the same source.
    const GfHandle opened = dav_open_compiled(name, false, request);
    ASSERT_TRUE(opened);
    EXPECT_EQ(dav_gen_syntax(dav_load_definition(*opened)), dav_gen_syntax(model));
    EXPECT_TRUE(ui.boxes().empty());
}

// No comment keeps the entry's, as a plain save does; the one the save dialog gives, an empty one too, replaces it.
TEST_F(GridformEntries, ASaveChangesTheCommentOnlyWhenGivenOne)
{
    const auto comment = [&] {
        std::string text;
        LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
        EXPECT_EQ(LMI_GET_ENTRY_COMMENTS(*library, name.source_entry(), text), LmiResult::ok);
        return text;
    };
    DavGridformModel model = sample_model();
    // The order of the rows matters, because each save starts from the comment the one before it
    // left: the second keeps "all orders", the third empties it and the fourth keeps it empty.
    const struct {
        std::optional<std::string> given;
        std::string_view kept;
    } saves[] = {{"all orders", "all orders"}, {std::nullopt, "all orders"}, {"", ""}, {std::nullopt, ""}};
    for (const auto& [given, kept] : saves) {
        request.comment = given;
        // The previous save cleared the flag, so it is set again before each one.
        model.modified = true;
        ASSERT_TRUE(dav_save_definition(model, name, request));
        EXPECT_EQ(comment(), kept) << given.value_or("(none)");
    }
}

TEST_F(GridformEntries, AStaleOrMissingImageIsMadeAgainFromTheSource)
{
    DavGridformModel model = sample_model();
    ASSERT_TRUE(dav_save_definition(model, name, request));
    {
        // The inner block lets go of the library before the open below has to write the new image
        // into it.
        LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read_write);
        ASSERT_EQ(LMI_DELETE_ENTRY(*library, name.compiled_entry()), LmiResult::ok);
    }
    const GfHandle opened = dav_open_compiled(name, false, request);
    ASSERT_TRUE(opened);
    // The image must exist again and be no older than its source, or the next open would count it
    // as stale.
    EXPECT_GE(stamp(name, name.compiled_entry()), stamp(name, name.source_entry()));
    EXPECT_EQ(dav_gen_syntax(dav_load_definition(*opened)), dav_gen_syntax(model));

    // A source newer than the image is compiled anew: the image then shows the change. Stamps are in
    // seconds, and equal ones mean that the image is current.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string changed = dav_gen_syntax(model);
    const std::size_t at = changed.find("text=\"Customer\"");
    ASSERT_NE(at, std::string::npos);
    // The 15 characters replaced are text= with 5, the two quotes and the 8 of Customer.
    changed.replace(at, 15, "text=\"Client\"");
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read_write);
        // Only the source is stored, which leaves the image behind it in time. The size plus one
        // takes in the zero byte that ends c_str, as a saved source has it.
        ASSERT_EQ(lmi_store_entry(*library, name.source_entry(),
                      {reinterpret_cast<const std::uint8_t*>(changed.c_str()), changed.size() + 1}),
            LmiResult::ok);
    }
    const GfHandle fresh = dav_open_compiled(name, false, request);
    ASSERT_TRUE(fresh);
    EXPECT_NE(dav_gen_syntax(dav_load_definition(*fresh)).find("text=\"Client\""), std::string::npos);
}

TEST_F(GridformEntries, AFailedSaveSaysWhyAndKeepsTheStoredEntries)
{
    DavGridformModel model = sample_model();
    ASSERT_TRUE(dav_save_definition(model, name, request));
    const std::string before = stored_source(name);

    // Source that does not compile touches nothing.
    model.find(model.find_name("grand_total")->id)->name = "grand total";
    // The blank in the object's new name is what keeps the source from compiling.
    model.modified = true;
    EXPECT_FALSE(dav_save_definition(model, name, request));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().caption, "Gridform Error");
    EXPECT_TRUE(model.modified);
    EXPECT_EQ(stored_source(name), before);

    // A file that is no library is named.
    model.find(model.find_name("grand total")->id)->name = "grand_total";
    const DavObjectName elsewhere{scratch_path("notes.txt"), "d_orders"};
    write_file(elsewhere.library, "not a library");
    // The name is whole again by now, so this failure comes from the library file and not from the
    // source.
    EXPECT_FALSE(dav_save_definition(model, elsewhere, request));
    EXPECT_EQ(ui.boxes().back().text, "Unable to open library '" + elsewhere.library + "'.");
    EXPECT_TRUE(model.modified);
    EXPECT_EQ(stored_source(name), before);

    EXPECT_FALSE(dav_split_object_name("x(d_orders)"));
    EXPECT_FALSE(dav_split_object_name("app.kvl()"));
    // The last pair of parentheses holds the object's name, so a pair within the file's own name
    // stays with the library.
    EXPECT_EQ(dav_split_object_name("/a/b(c).kvl(d_orders)")->library, "/a/b(c).kvl");
}

// The source and the compiled image are one object: when the library has room for one of them and not
// the other, the save fails and both stay as they were.
TEST_F(GridformEntries, ASaveThatCannotWriteBothEntriesKeepsTheOldPair)
{
    DavGridformModel model = sample_model();
    ASSERT_TRUE(dav_save_definition(model, name, request));
    const std::string before = stored_source(name);
    // Reads the image afresh from the library on each call, giving no bytes if the library does
    // not open.
    const auto image = [this] {
        Bytes bytes;
        LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
        if (library)
            lmi_load_entry(*library, name.compiled_entry(), bytes);
        return bytes;
    };
    const Bytes compiled = image();

    const auto label = std::ranges::find(model.objects, "Customer", &DavDesignObject::text);
    ASSERT_NE(label, model.objects.end());
    // The long text goes into source and image alike, about 30,000 bytes each. The file may grow
    // by 45,000, so one entry fits and the second, at 60,000 together, does not.
    label->text = std::string(30'000, 'C');
    model.modified = true;
    struct stat file{};
    ASSERT_EQ(stat(name.library.c_str(), &file), 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // By default this signal ends the process when a write passes the file size limit. Ignored, it
    // lets the write fail with an error that the save can report.
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays, so that the process may raise the soft
    // limit again.
    const rlimit room{static_cast<rlim_t>(file.st_size) + 45'000, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
    const bool saved = dav_save_definition(model, name, request);
    // Limit and signal are put back before any check, as the limit holds for every file the
    // process writes.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, ignored);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(model.modified);
    EXPECT_EQ(stored_source(name), before);
    EXPECT_TRUE(image() == compiled);
    // The same model saves once there is room, which shows that the failed save damaged neither
    // the model nor the library.
    ASSERT_TRUE(dav_save_definition(model, name, request));
    EXPECT_NE(stored_source(name).find(std::string(30'000, 'C')), std::string::npos);
}

TEST(SavedGridform, RunsInAnApplication)
{
    AppFixture app;
    DavGridformModel model = sample_model();
    // Saved into the application's own library before the start, so that the window finds d_orders
    // by name when it opens.
    ASSERT_TRUE(dav_save_definition(model, {app.scripts.library(), "d_orders"}, {.caption = "Gridform"}));
    app.start("Open(w_main)",
        {window_source(
            "w_main", main_window, {{"gf_1", "gridform", at(10, 10, 400, 280) + "string DataObject=\"d_orders\""}})});
    EXPECT_EQ(app.eval("w_main.gf_1.RowCount()"), "2");
    EXPECT_EQ(app.eval("w_main.gf_1.GetItemString(2, 'customer')"), "B");
    app.ui.screenshot("saved_gridform_running", app.window("w_main"));
}

} // namespace
} // namespace kv::test
