/*
 * Checks the log of SQL statements, a file made of whole 120-character lines that is created,
 * written, cleared, read and deleted through its path. A statement is ended with ";" and filled up
 * with blanks, and a blank line separates it from the one before. The expected contents are built
 * with the same line length, so a changed width breaks nearly all comparisons.
 */
#include "painters/shared/activity_log.h"

#include "platform/kernel/path.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kv::test {
namespace {

const std::string blanks(120, ' ');

// A text filled up with blanks to whole lines of 120.
std::string line(std::string text)
{
    // Rounds up to a multiple of 120: 9 characters give 120, 120 stay 120 and 121 give 240.
    text.resize((text.size() + 119) / 120 * 120, ' ');
    return text;
}

TEST(ActivityLog, SeparatesStatementsAndEndsEachWithASemicolon)
{
    const std::optional<std::string> log = PDX_CREATELOGFILE();
    ASSERT_TRUE(log);
    EXPECT_TRUE(path_file_name(*log).starts_with("LOG"));
    struct stat status{};
    ASSERT_EQ(stat(native_path(*log).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u) << "others may not read what was sent to the database";
    EXPECT_EQ(read_file(*log), "");

    EXPECT_EQ(PDX_WRITELOGFILE("select 1", *log), 120u);
    // The blanks behind the statement are dropped before the ";" is added, as the expected text
    // shows.
    PDX_WRITELOGFILE("update t set a = 1   ", *log);
    PDX_WRITELOGFILE("delete from t", *log);
    EXPECT_EQ(
        read_file(*log), line("select 1;") + blanks + line("update t set a = 1;") + blanks + line("delete from t;"));

    // A statement of whole lines that ends in text takes its ";" on a line of its own, so lines stay whole.
    EXPECT_TRUE(PDX_CLEARLOGFILE(*log));
    // All 120 places are taken, so the ";" needs a second line and 240 bytes are written.
    const std::string full(120, 'x');
    EXPECT_EQ(PDX_WRITELOGFILE(full, *log), 240u);
    EXPECT_EQ(read_file(*log).size(), 240u);

    // After a clear the next statement is the first again and gets no blank line before it.
    EXPECT_TRUE(PDX_CLEARLOGFILE(*log));
    PDX_WRITELOGFILE("select 2", *log);
    EXPECT_EQ(read_file(*log), line("select 2;"));

    EXPECT_TRUE(PDX_DELETELOGFILE(*log));
    EXPECT_FALSE(PDX_DELETELOGFILE(*log));
    EXPECT_FALSE(PDX_CLEARLOGFILE(scratch_path("missing/log")));
    EXPECT_EQ(PDX_WRITELOGFILE("select 3", *log), 0u) << "nothing written is no success";
    EXPECT_FALSE(file_exists(*log)) << "a missing log is not made by writing to it";
}

TEST(ActivityLog, LengthLeavesTheReadPositionAlone)
{
    const std::string log = *PDX_CREATELOGFILE();
    PDX_WRITELOGFILE("select 1", log);
    File file = PDX_OPENLOGFILE(log);
    ASSERT_TRUE(file);
    EXPECT_EQ(file.read(3), "sel");
    // Asking for the length between two reads must not move the position, or the second read would
    // not go on with "ect".
    EXPECT_EQ(PDX_FILELENGTH(file), 120);
    EXPECT_EQ(file.read(3), "ect");
    EXPECT_FALSE(PDX_OPENLOGFILE(scratch_path("no such log")));
}

} // namespace
} // namespace kv::test
