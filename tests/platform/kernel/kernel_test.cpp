/*
 * Exercises the layer between programs that use Windows names, bytes and calls and a file system
 * with UTF-8 names that tell case apart. Text, paths, files and drafts, profiles, modules,
 * handles, atoms and program starts are each tried with ordinary input and with input that must be
 * refused or kept unchanged. Tests often write a file one way and read it another, so that a
 * mistake cannot cancel itself out. Relative names refer to the scratch folder, and "\xE9" is é in
 * the Windows-1252 strings the calls take.
 */
#include "platform/kernel/atom.h"
#include "platform/kernel/file.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/kernel/process.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::test {
namespace {

using testing::ElementsAre;

TEST(Text, EveryByteSurvivesUtf8AndOtherInputIsKeptOrMarked)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(from_utf8(to_utf8(all)), all);
    EXPECT_EQ(from_utf16(to_utf16(all)), all);
    // é and the euro sign have a byte in Windows-1252, while the emoji has none and becomes a
    // single '?'.
    EXPECT_EQ(from_utf8("é€😀"), "\xE9\x80?");
    // A lone high byte, a sequence cut short, an overlong form and a surrogate are all invalid
    // UTF-8. Such input comes back byte for byte.
    for (const char* not_utf8 : {"caf\xE9", "\xC3", "\xC0\x80", "\xED\xA0\x80"})
        EXPECT_EQ(from_utf8(not_utf8), not_utf8);
}

TEST(Text, OrdersByLetterBeforeCaseAndAccent)
{
    // Letters decide first, and accent or case only between equal letters. So é follows e, yet
    // "Éa" comes before "eb", because a precedes b. The literal is split so that the a is not read
    // as part of the hex escape.
    const std::string_view ascending[] = {"", "_a", "9", "a", "B", "b", "e", "\xE9",
        "\xC9"
        "a",
        "eb", "Z"};
    for (std::size_t i = 1; i < std::size(ascending); ++i)
        EXPECT_EQ(lstrcmp(ascending[i - 1], ascending[i]), -1) << i;
    EXPECT_EQ(lstrcmpi("\xC9t\xE9", "\xE9T\xC9"), 0);
    // Ignoring case does not extend to accents.
    EXPECT_NE(lstrcmpi("e", "\xE9"), 0);
}

TEST(Path, FindsNamesIgnoringCaseAndKeepsTheCaseOfNewOnes)
{
    write_file(scratch_path("Données/Report.TXT"), "found");
    write_file(scratch_path("日本/a"), "foreign");
    // The name is in capitals and in Windows-1252, and must still reach the folder written above
    // in UTF-8.
    EXPECT_EQ(read_whole_file("DONN\xC9"
                              "ES\\report.txt"),
        "found");
    // The folder exists and takes its spelling from the disk; the file does not, so it keeps the
    // case it was asked for in.
    EXPECT_EQ(native_path("donn\xE9"
                          "es/New.txt"),
        "Données/New.txt");
    EXPECT_EQ(native_path(path_from_native(scratch_path("Données/REPORT.txt"))), scratch_path("Données/Report.TXT"));
    EXPECT_EQ(native_path(path_from_native(scratch_path("Données/New.txt"))), scratch_path("Données/New.txt"));
    // These characters do not exist in Windows-1252, yet a path made from the native name must
    // still lead back to the same file.
    EXPECT_EQ(read_whole_file(path_from_native(scratch_path("日本/a"))), "foreign");
    EXPECT_EQ(full_path("x/../y/"), current_folder() + "/y");

    // As in DOS, "*.*" also matches a name without a dot.
    EXPECT_TRUE(matches_wildcard("Makefile", "*.*"));
    EXPECT_TRUE(matches_wildcard("a.b.KVL", "*.kv?"));
    EXPECT_FALSE(matches_wildcard("a.kvlx", "*.kvl"));
}

TEST(File, SharingRulesHoldBothWaysAndARefusedOpeningEmptiesNothing)
{
    ASSERT_TRUE(write_whole_file("data", "kept"));
    {
        // Stays open until the end of the block. While it does, others may read but not write, and
        // none may shut out readers.
        const File reader = OpenFile("data", OF_READ | OF_SHARE_DENY_WRITE);
        EXPECT_TRUE(OpenFile("data", OF_READ | OF_SHARE_DENY_NONE));
        // OF_CREATE would empty the file, so the refusal has to come first. The content read after
        // the block shows that it did.
        EXPECT_FALSE(OpenFile("data", OF_WRITE | OF_CREATE));
        EXPECT_FALSE(OpenFile("data", OF_READ | OF_SHARE_DENY_READ));
    }
    EXPECT_EQ(OpenFile("data", OF_READWRITE | OF_SHARE_EXCLUSIVE).read(100), "kept");
    // A folder cannot be opened as a file.
    EXPECT_FALSE(OpenFile(".", OF_READ));
}

// Text files are written as UTF-8 and read back whatever their encoding.
TEST(File, TextFilesAreUtf8AndReadAsUtf8OrWindows1252)
{
    ASSERT_TRUE(write_text_file("text", "Caf\xE9 \x80"));
    // Byte 0x80 is the euro sign in Windows-1252, which takes three bytes in UTF-8.
    EXPECT_EQ(read_whole_file("text"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(read_text_file("text"), "Caf\xE9 \x80");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\xEF\xBB\xBF"
         "Caf\xC3\xA9",
            "Caf\xE9"},                   // a byte-order mark is passed over
        {"Caf\xE9 \x80", "Caf\xE9 \x80"}, // not UTF-8: Windows-1252
        {"\xE2\x88\x9A"
         "2",
            "?2"}, // outside Windows-1252
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(text_of_file(bytes), text) << bytes;
    EXPECT_FALSE(read_text_file("no such file"));
}

// The old file stays whole until the draft takes its name; a draft not placed, or one a killed process left, goes.
TEST(File, ADraftReplacesItsFileOnlyWhenPlaced)
{
    make_folders("drafts");
    ASSERT_TRUE(write_whole_file("drafts/target", "old"));
    // Permissions unlike the usual default, so that the check at the end can tell whether they
    // were carried over to the new file.
    chmod(native_path(scratch_path("drafts/target")).c_str(), 0640);
    ASSERT_EQ(symlink("target", native_path(scratch_path("drafts/link")).c_str()), 0);
    // Lists the drafts now in the folder, which is how the test sees that one was cleared away.
    const auto names = [] {
        std::vector<std::string> found;
        for (const FileInfo& file : list_folder("drafts"))
            if (file.name.starts_with(".kvdraft"))
                found.push_back(file.name);
        return found;
    };
    {
        // Never placed, so leaving the block removes it along with the journal beside it, and the
        // target keeps its old content.
        FileDraft abandoned("drafts/target");
        ASSERT_TRUE(abandoned.is_usable());
        write_whole_file(abandoned.path(), "half");
        write_whole_file(abandoned.path() + "-journal", "journal");
        EXPECT_EQ(read_whole_file("drafts/target"), "old");
    }
    EXPECT_THAT(names(), testing::IsEmpty()) << "an abandoned draft is removed with its journal";

    // The number after the prefix is a process id, one larger than Linux ever gives out, so its
    // writer counts as gone. Making the next draft clears it away.
    const std::string stale = ".kvdraft-999999999-1";
    write_whole_file(join_path("drafts", stale), "left by a killed writer");
    {
        // Goes through a symbolic link. The file that the link leads to must be replaced, and not
        // the link itself.
        FileDraft draft("drafts/link");
        EXPECT_THAT(names(), testing::IsEmpty()) << "a draft of a process that is gone";
        ASSERT_TRUE(draft.copy_target());
        EXPECT_EQ(read_whole_file(draft.path()), "old");
        ASSERT_TRUE(write_whole_file(draft.path(), "new"));
        // Writing the draft changes nothing for readers of the target until place() succeeds.
        EXPECT_EQ(read_whole_file("drafts/target"), "old");
        ASSERT_TRUE(draft.place());
    }
    EXPECT_EQ(read_whole_file("drafts/target"), "new");
    EXPECT_EQ(file_info("drafts/link")->size, 3) << "the link leads to the new file";
    struct stat status{};
    ASSERT_EQ(stat(native_path(scratch_path("drafts/target")).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the file's permissions are kept";
    // A draft is made in its target's folder, so without that folder there is none.
    EXPECT_FALSE(FileDraft("nowhere/target").is_usable());
}

TEST(File, ReadsWhatIsLeftOrWhatIsAskedWhateverTheSize)
{
    // An odd size with a letter every 997 bytes, so that a block lost, repeated or out of place
    // makes the text differ.
    std::string large(600 * 1024 + 7, 'x');
    for (std::size_t at = 0; at < large.size(); at += 997)
        large[at] = static_cast<char>('a' + at % 26);
    ASSERT_TRUE(write_whole_file("large", large));
    ASSERT_TRUE(write_whole_file("small", "a few bytes"));
    // SIZE_MAX asks for whatever is left, and the result has the length of the file.
    EXPECT_EQ(OpenFile("large", OF_READ).read(SIZE_MAX), large);
    EXPECT_EQ(OpenFile("large", OF_READ).read(300 * 1024), large.substr(0, 300 * 1024));
    EXPECT_EQ(OpenFile("small", OF_READ).read(SIZE_MAX), "a few bytes");
    EXPECT_EQ(OpenFile("small", OF_READ).read(5), "a few");
    File file = OpenFile("large", OF_READ);
    ASSERT_EQ(file.seek(1000, SeekFrom::start), 1000);
    EXPECT_EQ(file.read(SIZE_MAX), large.substr(1000));
    // At the end of the file a read gives an empty string.
    EXPECT_EQ(file.read(SIZE_MAX), "");
}

TEST(File, NamesAreParsedFoundAndDeletedWithoutOpeningThem)
{
    ASSERT_TRUE(write_whole_file("Lib.KVL", "x"));
    OFSTRUCT found;
    // One call with its expected result and the error code left in the OFSTRUCT.
    struct Case {
        std::string_view name;
        unsigned mode;
        bool succeeds;
        int error;
    };
    // OF_PARSE judges only the name: a file that does not exist passes, a wildcard, a tab or an
    // empty name does not. OF_EXIST looks on the disk and tells a missing file from a missing
    // folder.
    const Case cases[] = {
        {"new.kvl", OF_PARSE, true, 0},
        {"a*.kvl", OF_PARSE, false, dos_file_not_found},
        {"bad\tname", OF_PARSE, false, dos_file_not_found},
        {"", OF_PARSE, false, dos_file_not_found},
        {"lib.kvl", OF_EXIST, true, 0},
        {"missing.kvl", OF_EXIST, false, dos_file_not_found},
        {"nowhere/missing.kvl", OF_EXIST, false, dos_path_not_found},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(OpenFile(one.name, found, one.mode), one.succeeds) << one.name;
        EXPECT_EQ(found.nErrCode, one.error) << one.name;
    }
    EXPECT_TRUE(OpenFile("new.kvl", found, OF_PARSE));
    EXPECT_EQ(found.szPathName, scratch_path("new.kvl"));
    EXPECT_TRUE(OpenFile("lib.kvl", found, OF_EXIST));
    // The full path carries the spelling on the disk, not the one asked for.
    EXPECT_EQ(found.szPathName, scratch_path("Lib.KVL"));
    // A name that is not here may be a settings file.
    ASSERT_TRUE(make_folders(GetWindowsDirectory()));
    ASSERT_TRUE(write_whole_file(join_path(GetWindowsDirectory(), "painter.ini"), "[a]"));
    EXPECT_TRUE(OpenFile("painter.ini", found, OF_EXIST));
    EXPECT_EQ(found.szPathName, full_path(join_path(GetWindowsDirectory(), "painter.ini")));

    // Saving through a temporary file: write it, set the old one aside, and rename the new one.
    const std::string draft = GetTempFileName("kv", scratch_path(""));
    ASSERT_TRUE(file_exists(draft));
    // The first call has already created its file, so a second one must choose another name.
    EXPECT_NE(GetTempFileName("kv", scratch_path("")), draft);
    ASSERT_TRUE(write_whole_file(draft, "new"));
    // The old file has to leave its name first; then the draft can take it.
    EXPECT_TRUE(rename_file("lib.kvl", "lib.bak"));
    EXPECT_TRUE(rename_file(draft, "lib.kvl"));
    EXPECT_EQ(read_whole_file("LIB.KVL"), "new");
    EXPECT_TRUE(OpenFile("lib.bak", found, OF_DELETE));
    EXPECT_FALSE(file_exists("lib.bak"));
    EXPECT_FALSE(OpenFile("lib.bak", found, OF_DELETE));
    EXPECT_EQ(GetTempFileName("kv", scratch_path("no/such")), "");
}

// Drives are the root, the home folder and the media mounted where the desktop mounts them; a folder that
// merely stands under /mnt, or a mount deeper inside one, is none.
TEST(File, MediaAreTheMountsOfTheMediaFolders)
{
    // The fifth field of each line is the mount point, with a blank written as \040. A mount
    // counts directly under /mnt or /media, or one folder deeper for a user's own media. That
    // leaves out /mnt itself, the tools deep below it and /media/ann/a/b.
    const std::string mounts = "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                               "22 21 0:5 / /proc rw - proc proc rw\n"
                               "23 21 0:29 / /mnt/sandboxing/tools/v1/python ro - tmpfs none ro\n"
                               "24 21 8:17 / /media/ann/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
                               "25 21 8:33 / /run/media/ann/Backup rw - ext4 /dev/sdc1 rw\n"
                               "26 21 8:49 / /mnt/archive rw - ext4 /dev/sdd1 rw\n"
                               "27 21 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
                               "28 21 0:30 / /mnt rw - tmpfs none rw\n"
                               "29 21 8:65 / /media/ann/a/b rw - ext4 /dev/sde1 rw\n";
    EXPECT_THAT(media_mount_points(mounts),
        testing::ElementsAre("/media/ann/USB STICK", "/run/media/ann/Backup", "/mnt/archive", "/media/cdrom"));
    EXPECT_THAT(media_mount_points(""), testing::IsEmpty());
}

TEST(Profile, AnEditLeavesTheRestOfTheFileAsItWas)
{
    write_file(scratch_path("app.ini"), "; note\r\n[One]\r\nKey = \"a;b\" \r\nn=12px\r\n\r\n[Two]\r\ngone=1\r\n");
    EXPECT_EQ(GetPrivateProfileString("one", "KEY", "?", "APP.INI"), "a;b");
    // Reads the digits at the start of "12px" and ignores the rest.
    EXPECT_EQ(GetPrivateProfileInt("one", "n", 5, "app.ini"), 12);

    // A line break inside the value becomes a blank; written as it stands, it would start a new
    // section in the file.
    WritePrivateProfileString("one", "new", "\xE9\n[Injected]", "app.ini");
    // Without a key the whole section goes, and the sections before it keep their bytes, blanks
    // and quotes included.
    WritePrivateProfileString("two", std::nullopt, std::nullopt, "app.ini");
    EXPECT_EQ(
        read_file(scratch_path("app.ini")), "; note\r\n[One]\r\nKey = \"a;b\" \r\nn=12px\r\nnew=é [Injected]\r\n\r\n");

    write_file(scratch_path("app.ini"), "[one]\nkey=changed by another");
    // The file was rewritten behind the profile's back, so a value remembered from the earlier
    // reads would be wrong here.
    EXPECT_EQ(GetPrivateProfileString("one", "key", "?", "app.ini"), "changed by another");
    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", "no/such/folder.ini"));
}

TEST(Profile, AWriteKeepsTheFilesEncoding)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // The value read is "\xE9t\xE9" every time.
    const Case cases[] = {
        {"\xEF\xBB\xBF[S]\r\nx=\xC3\xA9t\xC3\xA9\r\n", "\xEF\xBB\xBF[S]\r\nx=\xC3\xA9t\xC3\xA9\r\ny=\xC3\xBC\r\n"},
        {"[S]\nx=\xC3\xA9t\xC3\xA9\n", "[S]\nx=\xC3\xA9t\xC3\xA9\ny=\xC3\xBC\n"},
        {"[S]\r\nx=\xE9t\xE9\r\n", "[S]\r\nx=\xE9t\xE9\r\ny=\xFC\r\n"},
    };
    for (const Case& one : cases) {
        write_file(scratch_path("coded.ini"), one.before);
        EXPECT_EQ(GetPrivateProfileString("S", "x", "?", "coded.ini"), "\xE9t\xE9") << one.before;
        EXPECT_TRUE(WritePrivateProfileString("S", "y", "\xFC", "coded.ini"));
        EXPECT_EQ(read_file(scratch_path("coded.ini")), one.after);
    }
}

TEST(Profile, WinIniFallsBackOnItsDefaults)
{
    ASSERT_TRUE(WriteProfileString("intl", "sDecimal", ","));
    EXPECT_EQ(GetProfileString("intl", "sDecimal"), ",");
    // Nothing has set this key, so the answer is the built-in default.
    EXPECT_EQ(GetProfileString("intl", "sTime"), ":");
    EXPECT_TRUE(file_exists(settings_path(win_ini)));
}

TEST(Module, LoadsFromTheInstallationAndNeverFromTheCurrentFolder)
{
    const HINSTANCE platform = LoadLibrary("KVPLAT030.DLL");
    EXPECT_NE(GetProcAddress(platform, "kvplat030_version"), nullptr);
    // The Windows name and the native file name lead to the same module.
    EXPECT_EQ(GetModuleHandle("libkvplat030.so"), platform);

    const HINSTANCE mathematics = load_external_library("libm.so.6");
    EXPECT_EQ(find_entry<double(double)>(mathematics, "sqrt")(9), 3);
    // The planted file is a copy of a real library. Its refusal is therefore due to where it lies
    // and not to what it holds.
    write_file(scratch_path("libplanted.so"), *read_whole_file(GetModuleFileName(mathematics)));
    EXPECT_FALSE(LoadLibrary("./libplanted.so"));
    EXPECT_FALSE(load_external_library("libplanted.so"));
}

TEST(Handles, AStaleOneIsNotReusedUntilTheTableComesRound)
{
    HandleTable<HPEN, int> table;
    const HPEN first = table.add(std::make_shared<int>());
    table.remove(first);
    // The freed value is not handed out at once, so a caller that still holds it finds nothing
    // rather than another object.
    EXPECT_NE(table.add(std::make_shared<int>()), first);
    EXPECT_EQ(table.find(first), nullptr);
    // Runs until the table is full, when add gives a null handle.
    while (table.add(std::make_shared<int>())) {}
    EXPECT_EQ(table.size(), 32767u - 32);

    const ATOM atom = GlobalAddAtom("Topic");
    // Names match whatever their case, and adding one again only raises its count. After two adds,
    // the first deletion leaves the atom with the spelling it was first given, and the second
    // removes it.
    EXPECT_EQ(GlobalAddAtom("TOPIC"), atom);
    GlobalDeleteAtom(atom);
    EXPECT_EQ(GlobalGetAtomName(atom), "Topic");
    GlobalDeleteAtom(atom);
    EXPECT_EQ(GlobalFindAtom("topic"), 0);
}

TEST(WinExec, StartsProgramsWithoutAShell)
{
    // Quotes group blanks and join with what touches them, so "b c"d is one argument, and an empty
    // pair still makes an empty argument.
    EXPECT_THAT(split_command_line(R"( a  "b c"d "" )"), ElementsAre("a", "b cd", ""));
    // A shell would run the part in $( ) and split at the semicolon. Here it is all one file name,
    // and a file of exactly that name must appear.
    ASSERT_EQ(WinExec("touch \"$(a); b\""), exec_started);
    // WinExec returns once the program has started, so the test waits for it to end before looking
    // for the file.
    wait(nullptr);
    EXPECT_TRUE(file_exists("$(a); b"));
    EXPECT_EQ(WinExec("no-such-program"), exec_file_not_found);
}

} // namespace
} // namespace kv::test
