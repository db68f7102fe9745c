// Whole applications. Each folder here is built into an executable, which must write the folder's
// expected.txt as output.txt. One with a schema.sql is built and run against each database, whose
// DBParm it finds in database.ini.
#include "support/sandbox.h"
#include "support/test_database.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace kv::test {
namespace {

std::string folder_of(std::string_view application)
{
    return source_path("tests/apps/" + std::string(application));
}

void expect_output(std::string_view application, const std::string& build_options = {})
{
    const std::string folder = folder_of(application);
    const CommandResult built =
        run_command("'" + build_path("bin/korvane") + "' build '" + folder + "' -o program " + build_options + " 2>&1");
    ASSERT_EQ(built.status, 0) << built.output;
    write_file(scratch_path("output.txt"), "");
    const CommandResult ran = run_command("./program 2>&1");
    EXPECT_EQ(ran.status, 0) << ran.output;

    std::string output = read_file(scratch_path("output.txt"));
    std::erase(output, '\r');
    EXPECT_EQ(output, read_file(folder + "/expected.txt"));
}

class DatabaseApplications : public testing::TestWithParam<Dbms> {
protected:
    void expect_output_with_database(std::string_view application)
    {
        TestDatabase database(GetParam());
        database.run(read_file(folder_of(application) + "/schema.sql"));
        write_file(scratch_path("database.ini"), "[database]\nDBParm=" + database.dbparm() + "\n");
        expect_output(application, "--connect '" + database.connect_string() + "'");
    }
};

// As the script counts: from today, in local time, to the first of January.
int days_to_new_year()
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    std::tm new_year{.tm_mday = 1, .tm_year = today.tm_year + 1, .tm_isdst = -1};
    today = {.tm_mday = today.tm_mday, .tm_mon = today.tm_mon, .tm_year = today.tm_year, .tm_isdst = -1};
    constexpr double seconds_a_day = 86400;
    return static_cast<int>(std::lround(std::difftime(std::mktime(&new_year), std::mktime(&today)) / seconds_a_day));
}

// The example in a reference page whose first line starts with `first`, indented by `indent` blanks, without
// that indent. It runs while its lines are indented as deep or are blank.
std::string reference_example(std::string_view page, std::string_view first, size_t indent = 4)
{
    std::istringstream text(read_file(source_path("docs/reference/" + std::string(page))));
    const std::string margin(indent, ' ');
    std::string example;
    for (std::string line; std::getline(text, line);) {
        if (example.empty() && !line.starts_with(margin + std::string(first)))
            continue;
        if (!line.empty() && !line.starts_with(margin))
            break;
        example += line.empty() ? "\n" : line.substr(indent) + "\n";
    }
    return example;
}

} // namespace

// What a newcomer copies from the reference compiles as it stands.
TEST(Applications, ReferenceExamplesBuild)
{
    const std::string folder = scratch_path("examples");
    std::filesystem::create_directory(folder);
    const std::pair<std::string_view, std::string> files[] = {
        {"orders.sra", reference_example("object-source.md", "forward", 6)},
        {"w_main.srw", reference_example("object-source.md", "forward")},
        {"m_small.srm", reference_example("menus.md", "forward")},
        {"d_emp.srd", reference_example("gridform-language.md", "release 3;")},
    };
    for (const auto& [name, example] : files) {
        ASSERT_FALSE(example.empty()) << name;
        write_file(folder + "/" + std::string(name), example);
    }
    const CommandResult built =
        run_command("'" + build_path("bin/korvane") + "' build '" + folder + "' -o program 2>&1");
    EXPECT_EQ(built.status, 0) << built.output;
}

// The reference's external functions example runs as it stands, its functions found in the C library.
TEST(Applications, ReferenceExternalFunctionsRun)
{
    const std::string folder = scratch_path("external");
    std::filesystem::create_directory(folder);
    const std::string example = reference_example("object-source.md", "global type calls", 6);
    ASSERT_NE(example.find("type prototypes"), std::string::npos) << example;
    write_file(folder + "/calls.sra", example);
    const CommandResult ran = run_command("'" + build_path("bin/korvane") + "' run '" + folder + "' 2>&1");
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_EQ(ran.output, "atoi: 42\n");
}

// The README quotes the first application whole, and a newcomer runs it as the README says.
TEST(Applications, ReadmeFirstApplicationRuns)
{
    std::istringstream source(read_file(source_path("samples/hello/hello.sra")));
    std::string quoted;
    for (std::string line; std::getline(source, line);)
        quoted += line.empty() ? "\n" : "    " + line + "\n";
    EXPECT_NE(read_file(source_path("README.md")).find(quoted), std::string::npos);

    const CommandResult ran =
        run_command("'" + build_path("bin/korvane") + "' run '" + source_path("samples/hello") + "' 2>&1");
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.output, "Hello: " + std::to_string(days_to_new_year()) + " days are left of this year.\n");
}

TEST(Applications, Lending)
{
    expect_output("lending");
}

TEST(Applications, Shapes)
{
    expect_output("shapes");
}

TEST_P(DatabaseApplications, Ledger)
{
    expect_output_with_database("ledger");
}

INSTANTIATE_TEST_SUITE_P(, DatabaseApplications, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace kv::test
