// The korvane program from a shell: building a folder, running it, and the errors it reports.
#include "library/library.h"
#include "support/sandbox.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>

namespace kv::test {
namespace {

using Files = std::map<std::string, std::string>;

// Its run ends with a runtime error, and so with status 1, unless the condition holds.
std::string application_checking(const std::string& condition, const std::string& declarations = {})
{
    return "global variables\nlong calls\n" + declarations + "\nend variables\n"
        + "global type shop from application\nend type\nglobal shop shop\n" + "on open;int zero\nif not (" + condition
        + ") then zero = 1 / zero\nend on\n";
}

std::string function(const std::string& name, const std::string& body)
{
    return "global type " + name + " from function_object\nend type\nglobal function boolean " + name + " (int n);"
        + body + "\nend function\n";
}

// Objects that refer to each other in circles, a descendant named before its ancestor, no prototypes.
Files tangled_project()
{
    return {
        {"shop.sra", application_checking("f_even(10) and calls = 11 and f_check(0)", "u_base shared_object")},
        {"f_even.srf", function("f_even", "calls++\nif n = 0 then return true\nreturn f_odd(n - 1)")},
        {"F_ODD.SRF", function("f_odd", "calls++\nif n = 0 then return false\nreturn f_even(n - 1)")},
        {"f_check.srf", function("f_check", "shared_object = create u_alpha\nreturn shared_object.label() = '\xE9'")},
        {"u_alpha.sru",
            "$KVExportHeader$u_alpha.sru\r\n$KVExportComments$The heir\r\nglobal type u_alpha from u_base\r\nend type\r\n"
            "function string label ();return held.text\r\nend function\r\n"},
        {"u_base.sru",
            "global type u_base from nonvisualobject\nend type\ntype variables\nu_alpha heir\ns_note held\nend variables\n"
            "function string label ();return 'base'\nend function\n"},
        {"s_note.srs", "global type s_note from structure\nu_base owner\nstring text = '\xC3\xA9'\nend type\n"},
        {"notes.txt", "passed over"},
    };
}

CommandResult korvane(const Files& files, const std::string& arguments, const std::string& environment = {})
{
    for (const auto& [name, text] : files)
        write_file(scratch_path("shop/" + name), text);
    return run_command(environment + build_path("bin/korvane") + " " + arguments + " 2>&1");
}

TEST(Korvane, BuildsAnExecutableThatRunsAloneAndALibraryThatRunsToo)
{
    const CommandResult built = korvane(tangled_project(), "build shop -o program --library shop.kvl");
    ASSERT_EQ(built.status, 0) << built.output;
    std::filesystem::remove_all("shop");
    EXPECT_EQ(korvane({}, "run shop.kvl").status, 0);

    const CommandResult moved =
        run_command("rm shop.kvl && mkdir far && mv program far && cd / && " + scratch_path("far/program") + " 2>&1");
    EXPECT_EQ(moved.status, 0) << moved.output;
}

TEST(Korvane, AnExecutableTracesItsScriptsBesideItselfWhenAskedAnywhereOnItsCommandLine)
{
    ASSERT_EQ(korvane({{"shop.sra", application_checking("true")}}, "build shop -o program").status, 0);
    ASSERT_EQ(run_command(scratch_path("program") + " --quiet").status, 0);
    EXPECT_FALSE(std::filesystem::exists("program.dbg"));
    ASSERT_EQ(run_command(scratch_path("program") + " with/kvDebugging").status, 0);
    EXPECT_NE(read_file("program.dbg").find("Executing event script open for class shop"), std::string::npos);
}

// The main thread's stack of a built executable is found as it starts. A recursion that the routine
// depth allows but a short stack does not ends the run with the runtime's error, not a crash.
TEST(Korvane, ARecursionDeeperThanTheStackAllowsEndsTheRunWithAnError)
{
    const Files files{{"shop.sra", application_checking("f_deep(3900, '') = 3900")},
        {"f_deep.srf",
            "global type f_deep from function_object\nend type\n"
            "global function long f_deep (long n, string s);if n = 0 then return 0\n"
            "return f_deep(n - 1, s + 'x') + 1\nend function\n"}};
    ASSERT_EQ(korvane(files, "build shop -o program").status, 0);
    EXPECT_EQ(run_command(scratch_path("program")).status, 0);
    const CommandResult short_stack = run_command("ulimit -s 2048 && " + scratch_path("program") + " 2>&1");
    EXPECT_EQ(short_stack.status, 1) << short_stack.output;
    EXPECT_THAT(short_stack.output, testing::HasSubstr("Unable To Continue: Occurred at line 2 of function f_deep"));
}

// A program that compiles nothing and shows no dialog starts without the compiler and the control kit,
// which it would load when first needed. The dynamic linker names each library that it loads.
TEST(Korvane, AnExecutableStartsWithoutTheCompilerOrTheKit)
{
    ASSERT_EQ(korvane({{"shop.sra", application_checking("true")}}, "build shop -o program").status, 0);
    const CommandResult run = run_command("LD_DEBUG=files " + scratch_path("program") + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("libkvrte030.so"));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("libkvcmp030.so")));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("libkvctl030.so")));
}

TEST(Korvane, RunsAFolderAndReportsARuntimeErrorInItsStatus)
{
    EXPECT_EQ(korvane({{"shop.sra", application_checking("true")}}, "run shop").status, 0);
    const CommandResult failed = korvane({{"shop.sra", application_checking("false")}}, "run shop");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("Divide by zero"), std::string::npos) << failed.output;
}

// A desktop that is named and cannot be reached is said to be so; the program still runs, in memory.
TEST(Korvane, SaysWhenTheDisplayItIsGivenCannotBeOpened)
{
    const Files files{{"shop.sra", application_checking("true")}};
    const CommandResult unreachable = korvane(files, "run shop", "env -u KORVANE_DISPLAY DISPLAY=:32767 ");
    EXPECT_EQ(unreachable.status, 0) << unreachable.output;
    EXPECT_NE(unreachable.output.find("The display :32767 cannot be opened"), std::string::npos) << unreachable.output;
    EXPECT_EQ(korvane(files, "run shop", "KORVANE_DISPLAY=offscreen DISPLAY=:32767 ").output, "");
}

// The environment's display opens while its run contexts are made; one that cannot be reached is said to be so
// before the environment says that it has nowhere to open.
TEST(Korvane, TheEnvironmentSaysWhenItsDisplayCannotBeOpened)
{
    const CommandResult opened =
        korvane({}, "edit shop.kvl", "env -u KORVANE_DISPLAY -u WAYLAND_DISPLAY DISPLAY=:32767 ");
    EXPECT_EQ(opened.status, 1);
    EXPECT_EQ(opened.output,
        "The display :32767 cannot be opened, so the windows are drawn in memory and not shown.\n"
        "korvane: there is no display to open the environment on\n");
}

TEST(Korvane, ErrorsNameTheFileAndItsLineAndLeaveNoOutput)
{
    const std::string window = "global type w_a from window\nend type\n";
    const std::pair<Files, std::string> cases[] = {
        {{{"w_a.srw", "$KVExportHeader$w_a.srw\r\n" + window + "\non open;int i\ni = j\ni = k\nend on\n"}},
            "w_a.srw:6: C0015: Undefined variable: j\nw_a.srw:7: C0015: Undefined variable: k\n"},
        {{{"w_a.srw", window + "\nsubroutine f ();\nend subroutine\n\nsubroutine g (nothing n);\nend subroutine\n"}},
            "w_a.srw:7: C0001: Illegal data type: nothing\n"},
        {{{"w_a.srw", window + "on open;int i\nend if\n"}}, "w_a.srw:4: C0031: Syntax error\n"},
        {{{"w_b.srw", window}}, "w_b.srw:1: C0080: Invalid object name: w_b\n"},
        {{{"w_a.srw", "global type w_a from w_b\nend type\n"}, {"w_b.srw", "global type w_b from w_a\nend type\n"}},
            "w_b.srw:1: C0025: Illegal data type for parent: w_b\nw_a.srw:1: C0025: Illegal data type for parent: w_a\n"},
        {{{"w_a.srw", "global type w_a from window\nstring icon = 'a.ico'\nend type\n"}},
            "Unresolved resource 'a.ico' referenced from object 'w_a'\n"},
        {{{"other.sra", application_checking("true")}}, "exactly one application object (.sra) is needed, not 2\n"},
    };
    for (auto [files, expected] : cases) {
        std::filesystem::remove_all("shop");
        files["shop.sra"] = application_checking("true");
        const CommandResult result = korvane(files, "build shop -o program --library shop.kvl");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, expected);
        EXPECT_EQ(run_command("ls -A | grep -e program -e kv").output, "");
    }
    std::filesystem::remove_all("shop");
}

// An executable named as one of the folder's own source files is refused, and the source stays as it was.
TEST(Korvane, TheExecutableIsNotWrittenOverASourceFile)
{
    const std::string source = application_checking("true");
    const CommandResult result = korvane({{"shop.sra", source}}, "build shop -o shop/shop.sra");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "shop/shop.sra: is a source file of shop, and is not written over\n");
    EXPECT_EQ(read_file("shop/shop.sra"), source);
    std::filesystem::remove_all("shop");
}

// One file cannot be both the executable and the library: the build is refused and an old file stays.
TEST(Korvane, TheExecutableAndTheLibraryAreNotOneFile)
{
    write_file("program", "old");
    const CommandResult result =
        korvane({{"shop.sra", application_checking("true")}}, "build shop -o program --library ./program");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "./program: is the executable too, and is not written over\n");
    EXPECT_EQ(read_file("program"), "old");
}

// A build goes on past a warning, but says what it left out: a declaration that the object cannot take.
TEST(Korvane, WarningsAreToldAndTheBuildGoesOn)
{
    const auto user_object = [](const std::string& variables) {
        return "global type u_i from userobject\nend type\ntype variables\n" + variables + "\nend variables\n";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"int i_ok = 1\nint width = 7",
            "u_i.sru:5: Warning C0087: Instance variable with same name as attribute: width\n"},
        {"int i_n = 1\nint i_n = 2", "u_i.sru:5: Warning C0086: Duplicate instance variable name: i_n\n"},
        {"int i_n = 1", ""},
    };
    for (const auto& [variables, expected] : cases) {
        std::filesystem::remove_all("shop");
        const Files files{{"shop.sra", application_checking("true")}, {"u_i.sru", user_object(variables)}};
        const CommandResult result = korvane(files, "build shop -o program --library shop.kvl");
        EXPECT_EQ(result.status, 0) << variables;
        EXPECT_EQ(result.output, expected);
    }
    std::filesystem::remove_all("shop");
}

// Each window of a long line shadows the title of the one before it. A line that comes back on itself far from where
// it starts is refused in each of its files, as a short one is.
TEST(Korvane, LongLinesOfAncestors)
{
    constexpr int length = 80;
    const auto line = [&](const std::string& root) {
        Files files{{"shop.sra", application_checking("Open(w_79) = 1 and w_79.Title = '79'")}};
        for (int number = 0; number < length; ++number) {
            const std::string name = "w_" + std::to_string(number);
            const std::string ancestor = number == 0 ? root : "w_" + std::to_string(number - 1);
            files[name + ".srw"] = "global type " + name + " from " + ancestor + "\nstring Title = '"
                + std::to_string(number) + "'\nend type\nglobal " + name + " " + name + "\n";
        }
        std::filesystem::remove_all("shop");
        return korvane(files, "run shop");
    };
    const CommandResult straight = line("window");
    EXPECT_EQ(straight.status, 0) << straight.output;

    const CommandResult circle = line("w_" + std::to_string(length - 1));
    EXPECT_EQ(circle.status, 1);
    std::size_t refusals = 0;
    for (std::size_t at = 0; (at = circle.output.find("C0025: Illegal data type for parent", at)) != std::string::npos;
        ++at)
        ++refusals;
    EXPECT_EQ(refusals, length) << circle.output;
}

TEST(Korvane, GridformsAreCompiledIntoTheExecutable)
{
    const std::string table = "release 3;\ntable(column=(type=number name=id dbname=\"id\"))\n";
    Files files{{"shop.sra", application_checking("true")}, {"d_list.srd", table + "nonsense(x=1)\n"},
        {"w_a.srw",
            "global type w_a from window\nend type\ntype gf_1 from gridform within w_a\n"
            "string dataobject = 'd_list'\nend type\n"}};
    EXPECT_EQ(korvane(files, "build shop -o program").output.substr(0, 13), "d_list.srd:3:");
    files["d_list.srd"] = table;
    const CommandResult built = korvane(files, "build shop -o program");
    EXPECT_EQ(built.status, 0) << built.output;
}

TEST(Korvane, EmbeddedSqlNeedsTheConnectString)
{
    const Files files{{"shop.sra", application_checking("true", "transaction sqlca")},
        {"f_count.srf", function("f_count", "select count(*) into :calls from sqlite_master;\nreturn true")}};
    EXPECT_EQ(korvane(files, "build shop -o program").output,
        "f_count.srf:3: C0042: Cannot compile without valid database signon\n    embedded SQL is compiled against a "
        "database: give its connect string with --connect, --connect-file or KORVANE_CONNECT\n");
    EXPECT_TRUE(korvane(files, "build shop -o program --connect DSN=nowhere").output.starts_with("cannot connect: "));
    EXPECT_TRUE(korvane(files, "build shop -o program --connect 'Driver=SQLite3;Database=/nowhere/shop.db'")
            .output.starts_with("cannot connect to database /nowhere/shop.db: "));
    const CommandResult built = korvane(files, "build shop -o program --connect 'Driver=SQLite3;Database=shop.db'");
    EXPECT_EQ(built.status, 0) << built.output;
}

// The command line is any local user's to read; a file that only its owner can read, or the environment, is not.
TEST(Korvane, TheConnectStringAlsoComesFromAPrivateFileOrTheEnvironment)
{
    const Files files{{"shop.sra", application_checking("true", "transaction sqlca")},
        {"f_count.srf", function("f_count", "select count(*) into :calls from sqlite_master;\nreturn true")}};
    write_file("connect.txt", "Driver=SQLite3;Database=shop.db\n");
    std::filesystem::permissions("connect.txt", std::filesystem::perms(0640));
    const CommandResult shared = korvane(files, "build shop -o program --connect-file connect.txt");
    EXPECT_EQ(shared.status, 1);
    EXPECT_EQ(shared.output, "connect.txt: other users can read or change it; make it its owner's only\n");
    EXPECT_FALSE(std::filesystem::exists("program"));

    std::filesystem::permissions("connect.txt", std::filesystem::perms(0600));
    const CommandResult from_file = korvane(files, "build shop -o program --connect-file connect.txt");
    EXPECT_EQ(from_file.status, 0) << from_file.output;
    const CommandResult from_environment =
        korvane(files, "build shop -o other", "KORVANE_CONNECT='Driver=SQLite3;Database=shop.db' ");
    EXPECT_EQ(from_environment.status, 0) << from_environment.output;
    EXPECT_EQ(
        korvane(files, "build shop -o program --connect-file nowhere.txt").output, "nowhere.txt: cannot be read\n");
    EXPECT_EQ(korvane(files, "build shop -o program --connect-file connect.txt --connect DSN=x").status, 2);
}

// What it writes for a run while it runs is the user's alone.
TEST(Korvane, RunKeepsItsScratchFilesPrivate)
{
    std::filesystem::create_directory("scratch");
    write_file("modes.sh", "stat -c %a scratch/.kvbuild-* | sort -u > modes.part && mv modes.part modes.txt\n");
    const Files files{{"shop.sra", application_checking("Run('sh modes.sh') = 1 and f_waited(0)")},
        {"f_waited.srf",
            function("f_waited",
                "long tries\ndo while not FileExists('modes.txt') and tries < 100000000\n"
                "tries++\nloop\nreturn FileExists('modes.txt')")}};
    const CommandResult ran = korvane(files, "run shop", "TMPDIR=scratch ");
    ASSERT_EQ(ran.status, 0) << ran.output;
    // The executable may be run by its owner as well.
    EXPECT_EQ(read_file("modes.txt"), "600\n700\n");
}

// Structures that hold each other in a circle could never be made whole; through an unbounded array they may.
TEST(Korvane, StructuresThatHoldThemselvesAreRefused)
{
    const auto structure = [](const std::string& name, const std::string& fields) {
        return "global type " + name + " from structure\n" + fields + "\nend type\n";
    };
    Files files{{"shop.sra", application_checking("true", "s_a head")}, {"s_a.srs", structure("s_a", "s_b link")},
        {"s_b.srs", structure("s_b", "int n\ns_a back[3]")}};
    const CommandResult refused = korvane(files, "build shop -o program");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("C0001: Illegal data type: s_a (s_b holds s_a holds s_b)"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(std::filesystem::exists("program"));

    files["s_b.srs"] = structure("s_b", "int n\ns_a back[]");
    const CommandResult built = korvane(files, "build shop -o program");
    EXPECT_EQ(built.status, 0) << built.output;
}

std::string stored_entry(const std::string& library, const std::string& entry)
{
    std::string source;
    if (LibraryHandle opened = LMI_OPEN_LIBRARY(scratch_path(library), LibraryMode::read))
        lmi_load_entry(*opened, entry, source);
    return source;
}

// A structure within an object has no blocks of its own: those after it are the object's, wherever it stands.
TEST(Korvane, AStructureAmongTheTypesTakesNoBlockOfTheObject)
{
    const std::string structure = "type str_money from structure\ndecimal {4} amount\nend type\n";
    const std::string counter = "global type n_counter from nonvisualobject\nend type\nglobal n_counter n_counter\n";
    const std::string variables = "type variables\nlong il_total = 10\nstr_money is_money\nend variables\n";
    const std::string prototypes = "forward prototypes\npublic function long of_add (long n)\nend prototypes\n";
    const std::string add =
        "public function long of_add (long n);il_total = il_total + n\nreturn il_total\nend function\n";
    const std::string twice = "public function long of_twice ();return of_add(il_total)\nend function\n";
    const std::string uses =
        "n_counter c\nc = create n_counter\nc.is_money.amount = 1.2345\nreturn c.of_add(5) = 15 and c.of_twice() = 30 "
        "and c.is_money.amount = 1.2345";
    for (const std::string& source : {counter + structure + variables + prototypes + add + twice,
             counter + structure + variables + twice + add + prototypes,
             "forward\nglobal type n_counter from nonvisualobject\nend type\n" + structure + "end forward\n" + counter
                 + variables + twice + structure + add}) {
        std::filesystem::remove_all(scratch_path("shop"));
        const Files files{{"shop.sra", application_checking("f_check(0)")}, {"f_check.srf", function("f_check", uses)},
            {"n_counter.sru", source}};
        const CommandResult built = korvane(files, "build shop -o program --library shop.kvl");
        ASSERT_EQ(built.status, 0) << source << built.output;
        const std::string stored = stored_entry("shop.kvl", "n_counter.sru");
        for (const std::string& kept : {"decimal {4} amount", "str_money is_money", "il_total = il_total + n",
                 "return of_add(il_total)", "public function long of_twice ()\r\n"})
            EXPECT_NE(stored.find(kept), std::string::npos) << kept << " of\n" << source << "stored as\n" << stored;
        EXPECT_EQ(korvane({}, "run shop.kvl").status, 0) << source;
    }
    // A global structure has no type before it to give them to.
    const Files refused{{"shop.sra", application_checking("true")},
        {"s_x.srs", "global type s_x from structure\nlong a\nend type\n\nfunction long f ();return 1\nend function\n"}};
    std::filesystem::remove_all(scratch_path("shop"));
    EXPECT_EQ(korvane(refused, "build shop -o program").output, "s_x.srs:5: C0027: Error opening routine: f\n");
}

// Found with BLOCK_ORDERS_SEED=178: the round of declarations gave the sections after "on w_win.open" to the
// control before it, so that what other objects use of the window was not there yet.
TEST(Korvane, TheSectionsAfterAScriptThatNamesItsTypeAreThatTypes)
{
    const Files files{{"shop.sra", application_checking("f_v(0)")},
        {"f_v.srf", function("f_v", "w_win w\nopen(w)\nw.v = 3\nreturn w.v = 3")},
        {"w_win.srw",
            "global type w_win from window\nend type\nglobal w_win w_win\ntype cb_1 from commandbutton within w_win\n"
            "end type\non w_win.open\nend on\ntype variables\nlong v\nend variables\n"}};
    const CommandResult ran = korvane(files, "run shop");
    EXPECT_EQ(ran.status, 0) << ran.output;
}

// Found with BLOCK_ORDERS_SEED=73: the prototypes that a build makes up for a class went before its first
// script, between a variables block and the script that names its type, where the block was then out of place.
TEST(Korvane, AVariablesBlockBeforeAScriptThatNamesItsTypeHarmsNone)
{
    const Files files{{"shop.sra",
        "global type shop from application\nend type\nglobal shop shop\nshared variables\nlong n = 1\nend variables\n"
        "on shop.open;int zero\nif of_n() <> 1 then zero = 1 / zero\nend on\n"
        "function long of_n ();return n\nend function\n"}};
    const CommandResult ran = korvane(files, "run shop");
    EXPECT_EQ(ran.status, 0) << ran.output;
}

// Initial values are worked out as the object is compiled, built-ins and all, in every scope.
TEST(Korvane, InitialValuesMayCallBuiltIns)
{
    // The names end in the scope's letter: global, shared, instance, local.
    const auto values = [](const std::string& scope) {
        return "string s" + scope + " = space(2) + 'x'\nint width" + scope + " = len('hello')\ndate d" + scope
            + " = date(2000, 1, 2)\ndouble root" + scope + " = sqrt(16)\n";
    };
    std::string checked = "true";
    for (const std::string scope : {"g", "s", "i", "l"})
        checked += " and s" + scope + " = '  x' and width" + scope + " = 5 and d" + scope
            + " = date(2000, 1, 2) and root" + scope + " = 4";
    const Files files{{"shop.sra",
        "global variables\n" + values("g") + "end variables\nshared variables\n" + values("s")
            + "end variables\nglobal type shop from application\nend type\nglobal shop shop\n" + "type variables\n"
            + values("i") + "end variables\non open;" + values("l") + "int zero\nif not (" + checked
            + ") then zero = 1 / zero\nend on\n"}};
    const CommandResult ran = korvane(files, "run shop");
    EXPECT_EQ(ran.status, 0) << ran.output;
}

// Whatever kind of object each file makes of it, and in whatever case it is written.
TEST(Korvane, TwoFilesOfOneObjectAreRefused)
{
    const std::string object = "global type u_x from nonvisualobject\nend type\n";
    for (const char* other : {"u_x.srw", "U_X.sru", "u_x.srd"}) {
        std::filesystem::remove_all("shop");
        const CommandResult refused =
            korvane({{"shop.sra", application_checking("true")}, {"u_x.sru", object}, {other, object}},
                "build shop -o program --library shop.kvl");
        EXPECT_EQ(refused.status, 1) << other;
        EXPECT_THAT(refused.output,
            testing::MatchesRegex("(u_x|U_X)\\.s..: Duplicate symbol u_x in library shop\\.kvl "
                                  "\\((u_x|U_X)\\.s.. defines it too\\)\n"))
            << other;
        EXPECT_NE(refused.output.find(other), std::string::npos) << refused.output;
        EXPECT_FALSE(std::filesystem::exists("program")) << other;
    }
}

// A source entry that cannot be read stops the build with its name, where leaving it out would lose an object; a
// folder is no source file, whatever its name.
TEST(Korvane, ASourceFileThatCannotBeReadIsAnError)
{
    std::filesystem::remove_all("shop");
    const Files files{{"shop.sra", application_checking("true")}};
    std::filesystem::create_directories("shop/x.srw");
    EXPECT_EQ(korvane(files, "build shop -o program").status, 0);
    std::filesystem::remove("program");

    std::filesystem::create_symlink("nowhere.srw", "shop/w_l.srw");
    const CommandResult refused = korvane(files, "build shop -o program");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "w_l.srw: cannot be read\n");
    EXPECT_FALSE(std::filesystem::exists("program"));
    std::filesystem::remove_all("shop");
}

// A build that was killed leaves its scratch files; the next one in that folder removes them, and no others.
TEST(Korvane, ABuildRemovesTheScratchFilesOfAKilledOne)
{
    const std::string dead = run_command("sh -c 'echo $$'").output;
    const std::string pid = dead.substr(0, dead.find('\n'));
    const std::string gone = ".kvbuild-" + pid + "-aB3dE9.tmp";
    const std::string draft = ".kvdraft-" + pid + "-1";
    const std::string kept = ".kvbuild-" + std::to_string(getpid()) + "-zZ1yY2.tmp";
    std::filesystem::create_directory("out");
    for (const std::string& name : {gone, gone + ".part", gone + ".part-journal", draft, draft + "-journal", kept})
        write_file("out/" + name, "left");
    const CommandResult built =
        korvane({{"shop.sra", application_checking("true")}}, "build shop -o program --library out/shop.kvl");
    ASSERT_EQ(built.status, 0) << built.output;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("out"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"shop.kvl", kept}));
}

TEST(Korvane, AGridformThatCannotBeStoredSaysWhy)
{
    const std::string retrieve = "select id from t where name <> '" + std::string(70000, 'x') + "'";
    const CommandResult refused = korvane({{"shop.sra", application_checking("true")},
                                              {"d_y.srd",
                                                  "release 3;\ntable(column=(type=number name=id dbname=\"id\") "
                                                  "retrieve=\""
                                                      + retrieve + "\")\n"}},
        "build shop -o program");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "d_y.srd: cannot be stored: a part of the Gridform is larger than 65,535 bytes\n");
}

// The runtime error alone does not say that the file is at fault.
TEST(Korvane, ADamagedLibraryIsSaidToBeSo)
{
    ASSERT_EQ(
        korvane({{"shop.sra", application_checking("true")}}, "build shop -o program --library shop.kvl").status, 0);
    std::string bytes = read_file("shop.kvl");
    bytes.replace(0, 16, std::string(16, 'x'));
    write_file("shop.kvl", bytes);
    const CommandResult library = korvane({}, "run shop.kvl", "KORVANE_DISPLAY=offscreen ");
    EXPECT_EQ(library.status, 1);
    EXPECT_NE(
        library.output.find("shop.kvl: cannot be run: the file is not a library, or it is damaged"), std::string::npos)
        << library.output;
}

// Builds the folder into shop.kvl, then, a moment later, another folder into another library, and puts
// the changed objects from it, source and compiled, into shop.kvl beside the others compiled before them;
// then runs shop.kvl. The other folder is the first with the changed objects, and with its application
// when one is given.
CommandResult run_after_changing(const Files& files, const Files& changed, const std::string& application = {})
{
    EXPECT_EQ(korvane(files, "build shop -o program --library shop.kvl").status, 0);
    // Stamps count whole seconds, and a build moves them a little ahead of the clock.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Files newer = files;
    for (const auto& [name, text] : changed)
        newer[name] = text;
    if (!application.empty())
        newer["shop.sra"] = application;
    std::filesystem::remove_all(scratch_path("shop"));
    const CommandResult built = korvane(newer, "build shop -o newer --library newer.kvl");
    EXPECT_EQ(built.status, 0) << built.output;
    const std::map<char, std::string> compiled_suffixes = {{'u', "udo"}, {'f', "fun"}, {'s', "str"}, {'w', "win"}};
    for (const auto& [name, text] : changed) {
        const std::string object = name.substr(0, name.size() - 4);
        for (const std::string& entry : {name, object + "." + compiled_suffixes.at(name.back())})
            EXPECT_EQ(LMI_COPY_ENTRY(entry, {}, scratch_path("newer.kvl"), scratch_path("shop.kvl")), LmiResult::ok);
    }
    return korvane({}, "run shop.kvl", "KORVANE_DISPLAY=offscreen ");
}

// An ancestor compiled again, with fields added ahead of the old ones, into a library whose descendant and
// scripts were compiled before it: the run finds the fields by name, and so their values.
TEST(Korvane, ALibraryRunsAsItStandsAfterAnAncestorChanged)
{
    const auto base = [](const std::string& fields, const std::string& text) {
        return "global type u_base from nonvisualobject\nend type\ntype variables\n" + fields
            + "long n = 1\nend variables\nfunction string info ();return " + text + " + String(n)\nend function\n";
    };
    const CommandResult run = run_after_changing(
        {
            {"shop.sra", application_checking("f_check(0)")},
            {"f_check.srf",
                function("f_check",
                    "u_kid kid\nkid = create u_kid\nreturn kid.n = 5 and kid.tag = 'kid' and kid.info() = "
                    "'new x 5'")},
            {"u_kid.sru",
                "global type u_kid from u_base\nend type\ntype variables\nstring tag = 'kid'\nend variables\n"
                "on u_kid.create;call super::create\nn = 5\nend on\n"},
            {"u_base.sru", base("", "'old ' ")},
        },
        {{"u_base.sru", base("string extra = 'x'\ndouble d = 2.5\n", "'new ' + extra + ' '")}});
    EXPECT_EQ(run.status, 0) << run.output;
}

// A global function compiled again since its caller runs when it still takes what the call gives it, and
// is a runtime error when it does not.
TEST(Korvane, AGlobalFunctionChangedSinceItsCallerWasCompiled)
{
    const Files files = {
        {"shop.sra", application_checking("f_add(1) = 2")},
        {"f_add.srf",
            "global type f_add from function_object\nend type\nglobal function long f_add (long a);"
            "return a + 1\nend function\n"},
    };
    const struct {
        const char* declaration;
        int status;
        const char* said;
    } cases[] = {
        {"long f_add (long a);return 1 + a", 0, ""},
        {"string f_add (string a, long b);return a + String(b)", 1, "(R0021)"},
        {"long f_add ();return 2", 1, "(R0021)"},
    };
    for (const auto& each : cases) {
        std::filesystem::remove_all(scratch_path("shop"));
        const CommandResult run = run_after_changing(files,
            {{"f_add.srf",
                std::string("global type f_add from function_object\nend type\nglobal function ") + each.declaration
                    + "\nend function\n"}},
            application_checking("true"));
        EXPECT_EQ(run.status, each.status) << each.declaration << run.output;
        EXPECT_NE(run.output.find(each.said), std::string::npos) << each.declaration << run.output;
    }
}

// A library that holds no application, or more than one, or none at all, is said to be so, and nothing is run.
TEST(Korvane, RunOfALibraryWithoutOneApplicationSaysSo)
{
    ASSERT_EQ(
        korvane({{"shop.sra", application_checking("true")}}, "build shop -o program --library shop.kvl").status, 0);
    ASSERT_EQ(LMI_CREATE_LIBRARY(scratch_path("empty.kvl")), LmiResult::ok);
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(scratch_path("shop.kvl"), LibraryMode::read_write);
        ASSERT_TRUE(library);
        const std::string other = "another application";
        ASSERT_EQ(lmi_store_entry(*library, "other.apl",
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(other.data()), other.size())),
            LmiResult::ok);
    }
    const struct {
        const char* library;
        const char* said;
    } cases[] = {
        {"empty.kvl", "empty.kvl: cannot be run: it holds no application\n"},
        {"shop.kvl", "shop.kvl: cannot be run: it holds 2 applications\n"},
        {"missing.kvl", "missing.kvl: no such library or folder\n"},
    };
    for (const auto& each : cases) {
        const CommandResult run = korvane({}, std::string("run ") + each.library, "KORVANE_DISPLAY=offscreen ");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, each.said);
    }
}

// A name on the command line that is not UTF-8 names the file with those bytes, not with their UTF-8 as text.
TEST(Korvane, FileNamesThatAreNotUtf8KeepTheirBytes)
{
    std::filesystem::create_directory("out");
    const std::string arguments = "build shop -o 'out/x\xe9' --library 'out/l\xe9.kvl'";
    const CommandResult built = korvane({{"shop.sra", application_checking("true")}}, arguments);
    ASSERT_EQ(built.status, 0) << built.output;
    auto names = [] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("out"))
            names.insert(entry.path().filename().string());
        return names;
    };
    EXPECT_EQ(names(), (std::set<std::string>{"x\xe9", "l\xe9.kvl"}));
    EXPECT_EQ(run_command(scratch_path("out/x\xe9")).status, 0);
    EXPECT_EQ(korvane({}, "run 'out/l\xe9.kvl'").status, 0);

    // Building again replaces them, and leaves nothing of its own beside them.
    ASSERT_EQ(korvane({}, arguments).status, 0);
    EXPECT_EQ(names(), (std::set<std::string>{"x\xe9", "l\xe9.kvl"}));
}

std::string repeated(const std::string& text, int count)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

// A limit passed in a large script is said once, at the line where it was passed.
TEST(Korvane, ALimitPassedIsSaidOnceWhereItWasPassed)
{
    struct Case {
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {repeated("choose case zero\ncase 1\n", 20000) + repeated("end choose\n", 20000),
            "shop.sra:4274: C0111: Maximum script size exceeded\n"},
        {repeated("for zero = 1 to 2\n", 100000) + repeated("next\n", 100000),
            "shop.sra:1399: C0111: Maximum script size exceeded\n"},
        {repeated("if zero = 1 then\n", 18000) + repeated("end if\n", 18000),
            "shop.sra:3208: C0111: Maximum script size exceeded\n"},
        {"int " + std::string(1000000, 'n') + "\n",
            "shop.sra:9: C0114: Error scanning object source entry. A word, number or symbol of 100 characters or "
            "more cannot be scanned.\n"},
    };
    for (const Case& test : cases) {
        const std::string source = "global type shop from application\nend type\nglobal shop shop\n\non open\n"
                                   "int zero\nzero = 1\n\n"
            + test.body + "end on\n";
        const CommandResult refused = korvane({{"shop.sra", source}}, "build shop -o program");
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.output, test.expected) << test.body.substr(0, 40);
        EXPECT_FALSE(std::filesystem::exists("program"));
    }
}

TEST(Korvane, WrongArgumentsGetTheUsage)
{
    for (const char* arguments : {"build shop -o", "run a b", "run a -o b", "edit", "edit a.kvl b c", "edit -o"})
        EXPECT_EQ(korvane({}, arguments).status, 2) << arguments;
    EXPECT_EQ(korvane({}, "run nowhere").output, "nowhere: no such library or folder\n");
}

TEST(Korvane, TheEnvironmentNeedsADisplay)
{
    for (const char* arguments : {"", "edit shop.kvl"}) {
        const CommandResult opened = korvane({}, arguments, "KORVANE_DISPLAY=offscreen ");
        EXPECT_EQ(opened.status, 1) << arguments;
        EXPECT_EQ(opened.output, "korvane: there is no display to open the environment on\n") << arguments;
    }
}

} // namespace
} // namespace kv::test
