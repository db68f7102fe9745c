/*
 * Checks library files from the outside: entries stored, listed, moved and checked out, batches,
 * executables, and what remains after a crash or a failed write. The small helpers open the
 * library anew on each call, so they see what any other user of the file would see; a test keeps a
 * handle of its own where state between calls matters. Forked children play the other processes,
 * and report through their exit status. The fixture makes a.kvl and b.kvl anew before each test.
 */
#include "library/library.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "library/check_out.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file.h"
#include "support/sandbox.h"

namespace kv {
namespace {

using enum LmiResult;

LibraryHandle open(std::string_view path, LibraryMode mode = LibraryMode::read_write)
{
    return LMI_OPEN_LIBRARY(path, mode);
}

// The temporary handle lasts to the end of the full expression, so each store has a handle to
// itself. The library must open, because the handle is dereferenced at once.
LmiResult store(std::string_view path, std::string_view name, std::string_view text, std::string_view comment = {})
{
    return lmi_store_entry(*open(path), name, bytes_of(text), comment);
}

// The entry's contents, or the text of the error.
std::string load(std::string_view path, std::string_view name)
{
    LmiResult result = ok;
    std::string contents;
    // If the open fails, it has put the reason in result, and the load is skipped; either way one
    // string tells the caller what happened.
    if (const LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read, &result))
        result = lmi_load_entry(*library, name, contents);
    return result == ok ? contents : std::string(lmi_result_text(result));
}

LmiEntryInfo info(std::string_view path, std::string_view name)
{
    LmiEntryInfo entry;
    EXPECT_EQ(LMI_GET_ENTRY_INFO(*open(path), name, entry), ok);
    return entry;
}

// Each name is followed by a space, the last one too, so the number of spaces is the number of
// entries.
std::string names(std::string_view path, std::string_view pattern)
{
    std::vector<LmiEntryInfo> entries;
    EXPECT_EQ(LMI_LIST_ENTRIES(*open(path), pattern, entries), ok);
    std::string listing;
    for (const LmiEntryInfo& entry : entries)
        listing += entry.name + ' ';
    return listing;
}

// The child leaves by _exit, so it neither runs the exit handlers nor flushes the buffers it
// inherited from the test program. True becomes status 0 and false 1.
template <typename Work>
pid_t in_child(Work succeeds)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(succeeds() ? 0 : 1);
    return child;
}

// A status of 0 means a normal exit with code 0; a child ended by a signal fails here as well. The
// wait also reaps the child, so call this once for each.
bool succeeded(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && status == 0;
}

class Libraries : public testing::Test {
    void SetUp() override
    {
        for (const char* path : {"a.kvl", "b.kvl"}) {
            // The result is ignored, since the file need not exist; one left by an earlier test
            // would make the creation fail.
            delete_file(path);
            ASSERT_EQ(LMI_CREATE_LIBRARY(path, "about"), ok);
        }
    }
};

TEST_F(Libraries, AnEntryIsReplacedOnlyWhenItIsClosed)
{
    // The byte E9 at the end is not valid UTF-8, so the comment must be kept as bytes and not
    // converted.
    ASSERT_EQ(store("a.kvl", "W_Main$.srw", "old", "caf\xE9"), ok);
    LibraryHandle library = open("a.kvl");
    ASSERT_EQ(LMI_OPEN_ENTRY(*library, "w_main$.SRW", EntryMode::write), ok);
    EXPECT_EQ(LMI_WRITE_ENTRY(*library, bytes_of("new ")), 4);
    EXPECT_EQ(LMI_WRITE_ENTRY(*library, bytes_of("text")), 4);
    // The write is still open, so a second handle reads the old contents.
    EXPECT_EQ(load("a.kvl", "w_main$.srw"), "old");
    // Closing the library completes the entry still being written. The new contents take the place
    // of the old, while the comment stays.
    EXPECT_EQ(LMI_CLOSE_LIBRARY(library), ok);
    EXPECT_EQ(info("a.kvl", "w_main$.srw").comment, "caf\xE9");

    library = open("A.KVL", LibraryMode::read);
    EXPECT_EQ(LMI_OPEN_ENTRY(*library, "other", EntryMode::read), no_such_entry);
    EXPECT_EQ(LMI_OPEN_ENTRY(*library, "other", EntryMode::write), read_only);
    EXPECT_EQ(LMI_DELETE_ENTRY(*library, "w_main$.srw"), read_only);
    ASSERT_EQ(LMI_OPEN_ENTRY(*library, "w_main$.srw", EntryMode::read), ok);
    std::uint8_t buffer[5];
    // "new text" has 8 bytes: a buffer of 5 takes 5, then the 3 left, then 0 at the end.
    for (const int expected : {5, 3, 0})
        EXPECT_EQ(LMI_READ_ENTRY(*library, buffer), expected);
}

TEST_F(Libraries, EntriesAreListedCopiedMovedAndDeleted)
{
    for (const char* name : {"b.srw", "A.SRD", "a.gfo"})
        ASSERT_EQ(store("a.kvl", name, "", name), ok);
    // The pattern wants one character after ".sr", which leaves out a.gfo.
    EXPECT_EQ(names("a.kvl", ".+\\.sr.$"), "A.SRD b.srw ");

    const std::uint32_t stamp = info("a.kvl", "b.srw").time_stamp;
    // With the clock moved on, a copy that took a new stamp would differ from its source.
    advance_clock(5000);
    EXPECT_EQ(LMI_COPY_ENTRY("b.srw", "c.srw", "a.kvl", "b.kvl"), ok);
    EXPECT_EQ(info("b.kvl", "c.srw").time_stamp, stamp);
    EXPECT_EQ(info("b.kvl", "c.srw").comment, "b.srw");
    // Another spelling of the same path must be recognised as the same file. Both refused moves
    // have to leave b.srw in place, or the third would find nothing; its empty new name keeps the
    // old one.
    EXPECT_EQ(LMI_MOVE_ENTRY("b.srw", "", "a.kvl", "./A.kvl"), same_library);
    EXPECT_EQ(LMI_MOVE_ENTRY("b.srw", "", "a.kvl", "missing.kvl"), cannot_open);
    EXPECT_EQ(LMI_MOVE_ENTRY("b.srw", "", "a.kvl", "b.kvl"), ok);
    EXPECT_EQ(LMI_DELETE_ENTRY(*open("a.kvl"), "a.srd"), ok);
    EXPECT_EQ(LMI_DELETE_ENTRY(*open("a.kvl"), "a.srd"), no_such_entry);
    EXPECT_EQ(names("a.kvl", ".*") + names("b.kvl", ".*"), "a.gfo b.srw c.srw ");
}

TEST_F(Libraries, StampsDoNotGoBackWithTheClock)
{
    advance_clock(100'000);
    ASSERT_EQ(store("a.kvl", "first", ""), ok);
    // The clock returns to where it was, so a stamp taken from it alone could be lower than the
    // first. Equal stamps are accepted.
    advance_clock(-100'000);
    ASSERT_EQ(store("a.kvl", "second", ""), ok);
    EXPECT_GE(info("a.kvl", "second").time_stamp, info("a.kvl", "first").time_stamp);
}

TEST_F(Libraries, OtherFilesAndDamagedOnesGiveAnError)
{
    ASSERT_EQ(store("a.kvl", "entry", std::string(20000, 'x')), ok);
    const std::string whole = test::read_file("a.kvl");
    std::string altered = whole;
    // One byte changes and the length does not, so the size of the file cannot give the damage
    // away.
    altered[altered.rfind('x')] = 'y';
    // In turn: an empty file, foreign text, a library cut off after 9000 bytes, and one with a
    // single altered byte.
    for (const std::string& contents : {std::string(), std::string(5000, 't'), whole.substr(0, 9000), altered}) {
        test::write_file(test::scratch_path("bad.kvl"), contents);
        EXPECT_EQ(load("bad.kvl", "entry"), lmi_result_text(not_a_library));
    }

    test::write_file(test::scratch_path("notes.txt"), "notes");
    // Neither creating nor deleting may touch a file that is not a library, which is why its text
    // is read again afterwards.
    EXPECT_EQ(LMI_CREATE_LIBRARY("notes.txt"), already_exists);
    EXPECT_EQ(LMI_DELETE_LIBRARY("notes.txt"), not_a_library);
    EXPECT_EQ(test::read_file("notes.txt"), "notes");
    EXPECT_EQ(LMI_DELETE_LIBRARY("a.kvl"), ok);
    // Opening for writing does not create a library that is gone; it gives an empty handle.
    EXPECT_FALSE(open("a.kvl", LibraryMode::write));
}

// The child keeps replacing the entry with 300,000 copies of the next letter and is killed at some
// moment within 60 ms. Whichever version is found afterwards must consist of one letter
// throughout; a mixture would mean that a half-finished write became visible.
TEST_F(Libraries, AKilledWriterLeavesEachEntryWhole)
{
    constexpr std::size_t size = 300'000;
    ASSERT_EQ(store("a.kvl", "entry", std::string(size, 'a')), ok);
    // The fixed seed repeats the same delays, though where in a write the kill lands still varies.
    std::mt19937 random(1);
    for (int round = 0; round < 25; ++round) {
        const pid_t writer = in_child([] {
            for (char fill = 'a'; store("a.kvl", "entry", std::string(size, fill)) == ok;)
                fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
            return false;
        });
        usleep(random() % 60'000);
        kill(writer, SIGKILL);
        // The writer must be gone, and its locks with it, before the entry is read.
        waitpid(writer, nullptr, 0);
        const std::string contents = load("a.kvl", "entry");
        // An error text fails here too, as it is not 300,000 times its own first letter. Only 60
        // characters go into the message.
        ASSERT_TRUE(contents == std::string(size, contents.front())) << contents.substr(0, 60);
    }
}

TEST_F(Libraries, AWriteThatFailsKeepsTheOldEntry)
{
    ASSERT_EQ(store("a.kvl", "entry", "old"), ok);
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privilege.
    EXPECT_TRUE(succeeded(in_child([] {
        const rlimit room{100'000, 100'000};
        // By default this signal ends the process; ignored, it lets the write past 100,000 bytes
        // return an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &room) == 0 && store("a.kvl", "entry", std::string(200'000, 'x')) != ok;
    })));
    EXPECT_EQ(load("a.kvl", "entry"), "old");
}

// The text goes out in a single write because the kernel takes an id map in one piece. If the open
// failed, close(-1) fails as well and the answer is false.
bool write_system_file(const char* path, const std::string& text)
{
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = file >= 0 && write(file, text.data(), text.size()) == std::ssize(text);
    return close(file) == 0 && written;
}

// A file system of its own, small and mounted where only the child sees it. It needs a system that lets
// a process make its own namespaces; where one does not, the child exits with 2 and the test is skipped.
TEST_F(Libraries, AFileSystemThatIsFullGivesItsErrorAndKeepsTheOldEntry)
{
    constexpr int cannot_mount = 2;
    const std::string folder = test::scratch_path("small");
    ASSERT_EQ(mkdir(folder.c_str(), S_IRWXU), 0);
    const pid_t child = in_child([&] {
        // The ids are read before unshare, since in a new user namespace without a map they would
        // read as the overflow id.
        const std::string user = std::to_string(getuid());
        const std::string group = std::to_string(getgid());
        // The order matters: an unprivileged process may write gid_map only after setgroups is
        // denied. A map such as "0 1000 1" makes user 1000 outside appear as user 0 inside, for
        // one id.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !write_system_file("/proc/self/setgroups", "deny")
            || !write_system_file("/proc/self/uid_map", "0 " + user + " 1")
            || !write_system_file("/proc/self/gid_map", "0 " + group + " 1")
            || mount("small", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
            _exit(cannot_mount);
        // The file system holds 262,144 bytes, so the small entry fits and the one of 400,000
        // cannot.
        const std::string path = folder + "/a.kvl";
        return LMI_CREATE_LIBRARY(path) == ok && store(path, "entry", "old") == ok
            && store(path, "entry", std::string(400'000, 'x')) == disk_full && load(path, "entry") == "old";
    });
    // The status is examined here and not by succeeded(), which would not tell a refused mount
    // from a failed check.
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannot_mount)
        GTEST_SKIP() << "this system lets no process mount a file system of its own";
    EXPECT_EQ(status, 0);
}

// A handle keeps its statements prepared from one use to the next: each use reads with its own values, and one that
// is done holds no lock that would keep another process from writing.
TEST_F(Libraries, AHandleLeftOpenReadsEachEntryAndLetsOthersWrite)
{
    LibraryHandle library = open("a.kvl");
    for (const char* name : {"one", "two", "three"})
        ASSERT_EQ(lmi_store_entry(*library, name, bytes_of(name)), ok);
    std::string read;
    // The order differs from that of storing, so a value left from the use before would show.
    for (const char* name : {"three", "one", "two"}) {
        ASSERT_EQ(lmi_load_entry(*library, name, read), ok);
        EXPECT_EQ(read, name);
    }
    // A search that finds nothing must release its lock too, or the child's store on the next line
    // would fail.
    EXPECT_EQ(lmi_load_entry(*library, "four", read), no_such_entry);
    EXPECT_TRUE(succeeded(in_child([] { return store("a.kvl", "four", "four") == ok; })));
    // The handle opened before the child wrote must see the new entry.
    ASSERT_EQ(lmi_load_entry(*library, "four", read), ok);
    EXPECT_EQ(read, "four");
    EXPECT_EQ(names("a.kvl", ".*"), "four one three two ");
}

TEST_F(Libraries, TwoWritersLoseNothing)
{
    constexpr int each = 40;
    // Capturing by reference is enough, as the fork gives the child its own copy of prefix. Both
    // children are started before either is waited for, so that their stores overlap.
    const auto write_entries = [](std::string prefix) {
        return in_child([&] {
            bool stored = true;
            for (int i = 0; i < each; ++i)
                stored = stored && store("a.kvl", prefix + std::to_string(i), prefix) == ok;
            return stored;
        });
    };
    const pid_t writers[] = {write_entries("left"), write_entries("right")};
    for (const pid_t writer : writers)
        EXPECT_TRUE(succeeded(writer));
    // Two times 40 distinct names, left0 to right39, make 80 spaces.
    EXPECT_EQ(std::ranges::count(names("a.kvl", ".*"), ' '), 2 * each);
}

TEST_F(Libraries, ACheckOutMarksBothLibraries)
{
    const auto state = [](std::string_view path) {
        LmiCheckOut mark;
        return LMI_GET_CHECKOUT_STATE(*open(path), "W.SRW", mark);
    };
    // No entry w.srw is stored in a.kvl at any point: the marks are kept by name and do not need
    // contents.
    ASSERT_EQ(LMI_SET_REGISTERED("a.kvl", "w.srw"), ok);
    EXPECT_EQ(state("a.kvl"), registered);
    ASSERT_EQ(LMI_CHECK_OUT_ENTRY("w.srw", "a.kvl", "b.kvl", "ann"), ok);
    EXPECT_EQ(LMI_CHECK_OUT_ENTRY("w.srw", "a.kvl", "b.kvl", "bob"), checked_out);
    ASSERT_EQ(store("b.kvl", "w.srw", "text"), ok);

    // Rebuilding a library carries its marks over as a block.
    Bytes block;
    ASSERT_EQ(LMI_READ_LIBRARY_BLOCK(*open("a.kvl"), block), ok);
    ASSERT_EQ(LMI_DELETE_LIBRARY("a.kvl"), ok);
    ASSERT_EQ(LMI_CREATE_LIBRARY("a.kvl"), ok);
    // A block one byte short is refused, and the single mark found below shows that it left
    // nothing behind.
    EXPECT_EQ(LMI_WRITE_LIBRARY_BLOCK("a.kvl", ByteSpan(block).first(block.size() - 1)), bad_argument);
    ASSERT_EQ(LMI_WRITE_LIBRARY_BLOCK("a.kvl", block), ok);
    std::vector<LmiCheckOut> marks;
    ASSERT_EQ(LMI_LIST_CHECKOUTS("a.kvl", marks), ok);
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_EQ(marks[0].role, CheckOutRole::master);
    EXPECT_EQ(marks[0].user, "ann");

    std::string master;
    // Clearing through the working copy also clears the master and reports its path. The master
    // falls back to registered and not to unmarked, so the block carried the registration too.
    EXPECT_EQ(LMI_CLEAR_CHECKOUT("w.srw", "b.kvl", master), ok);
    EXPECT_EQ(master, test::scratch_path("a.kvl"));
    EXPECT_EQ(state("b.kvl"), ok);
    EXPECT_EQ(state("a.kvl"), registered);
    EXPECT_EQ(LMI_CLEAR_CHECKOUT("w.srw", "b.kvl", master), not_checked_out);
}

TEST_F(Libraries, AnExecutableRunsAndOpensLikeALibrary)
{
    ASSERT_EQ(store("a.kvl", "d_orders.gfo", "compiled"), ok);
    test::write_file(test::scratch_path("logo.bmp"), "picture");
    // The program is /bin/echo with entries added, so running it with "runs" has to print that
    // word even after the later additions.
    LibraryHandle executable = LMI_CREATE_EXECUTABLE("app.exe", "", "/bin/echo");
    ASSERT_EQ(lmi_store_entry(*executable, "ob.exe", bytes_of("directory")), ok);
    // The name in brackets is an entry of the library, given without its extension; it is stored
    // as d_orders.gfo.
    EXPECT_EQ(LMI_ADD_RESOURCE_FILES(*executable, "a.kvl(d_orders)\r\n"), ok);
    EXPECT_FALSE(file_exists("app.exe"));
    ASSERT_EQ(LMI_CLOSE_EXECUTABLE(executable), ok);

    std::vector<std::string> failed;
    // A missing file is reported by name and does not stop the next: logo.bmp is still added.
    EXPECT_EQ(LMI_ADD_RESOURCE_FILES("app.exe", "gone.bmp\r\nlogo.bmp\r\n", &failed), cannot_open);
    EXPECT_EQ(failed, std::vector<std::string>{"gone.bmp"});
    EXPECT_EQ(test::run_command("./app.exe runs").output, "runs\n");
    EXPECT_EQ(load("app.exe", "ob.exe") + load("app.exe", "d_orders.gfo") + load("app.exe", "logo.bmp"),
        "directorycompiledpicture");
}

TEST_F(Libraries, CachedFilesShowChangesAndReplacements)
{
    LibraryCache cache;
    LMI_ATTACH_OBJMGR(cache);
    // Each call asks the cache for the library again, so a stale handle kept in it would show up
    // as an old answer.
    const auto find = [&] { return LMI_FIND_ENTRY(*LMI_OPEN_LIBRARY_OBJMGR(cache, "a.kvl"), "entry"); };
    EXPECT_EQ(find(), no_such_entry);
    ASSERT_EQ(store("a.kvl", "entry", ""), ok);
    EXPECT_EQ(find(), ok);
    // The empty b.kvl takes the place of a.kvl under its name, so the entry stored before must no
    // longer be found.
    ASSERT_TRUE(rename_file("b.kvl", "a.kvl"));
    EXPECT_EQ(find(), no_such_entry);
    ASSERT_EQ(store("a.kvl", "entry", ""), ok);
    EXPECT_EQ(find(), ok);
    // A library deleted and made anew is another file, though it has the same name.
    ASSERT_EQ(LMI_DELETE_LIBRARY("a.kvl"), ok);
    ASSERT_EQ(LMI_CREATE_LIBRARY("a.kvl"), ok);
    EXPECT_EQ(find(), no_such_entry);
    LMI_DETACH_OBJMGR(cache);
}

// A batch is one transaction: what its handles write they read back at once, others see nothing of it until it
// ends well, and an entry refused within it leaves the others.
TEST_F(Libraries, BatchWritesInOnePieceAndOnlyWhenKept)
{
    LibraryCache cache;
    // The second round rolls back what the first one keeps; the library is deleted at the end of
    // each so that it can be created again.
    for (const bool keep : {true, false}) {
        ASSERT_EQ(LMI_CREATE_LIBRARY("batch.kvl"), ok);
        ASSERT_EQ(LMI_BEGIN_BATCH(cache, "batch.kvl"), ok);
        EXPECT_EQ(LMI_BEGIN_BATCH(cache, "batch.kvl"), bad_argument);
        const auto written = [&] { return LMI_OPEN_LIBRARY_OBJMGR(cache, "batch.kvl", LibraryMode::read_write); };
        ASSERT_EQ(lmi_store_entry(*written(), "first", bytes_of("one")), ok);
        EXPECT_EQ(lmi_store_entry(*written(), "", bytes_of("nameless")), bad_argument);
        ASSERT_EQ(lmi_store_entry(*written(), "second", bytes_of("two")), ok);
        std::string read;
        EXPECT_EQ(lmi_load_entry(*LMI_OPEN_LIBRARY_OBJMGR(cache, "batch.kvl"), "first", read), ok);
        EXPECT_EQ(read, "one");
        // load opens the file outside the cache, and so stands for the others who must not see the
        // batch yet.
        EXPECT_EQ(load("batch.kvl", "first"), "there is no such entry");

        ASSERT_EQ(LMI_END_BATCH(cache, keep), ok);
        EXPECT_EQ(LMI_END_BATCH(cache), bad_argument);
        EXPECT_EQ(load("batch.kvl", "first") + load("batch.kvl", "second"),
            keep ? "onetwo" : "there is no such entrythere is no such entry");
        // A store from outside succeeds only if the batch has let go of its lock, kept or not.
        EXPECT_EQ(store("batch.kvl", "third", "three"), ok);
        ASSERT_EQ(LMI_DELETE_LIBRARY("batch.kvl"), ok);
    }
}

} // namespace
} // namespace kv
