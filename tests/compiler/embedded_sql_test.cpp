// The text and the records that embedded SQL is compiled to.
#include "compiler_fixture.h"
#include "interp/code_records.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// There is no line break here, so line numbers in messages count from the first line of the
// statement under test.
constexpr std::string_view locals = "int i, ind; string s; date d; blob b; ";

// The text of the script's last statement, with its placeholders in brackets.
std::string stored_text(const ObRoutine& routine)
{
    const ObConstPool& pool = routine.constants;
    constexpr int record_operand_from_end = 5;
    // The closing RETURN 0 0 fills the last three words, so the fifth from the end is the next to
    // last word of the SQL instruction before it.
    auto record = pool.read<OtSqlStatement>(routine.pcode.code.end()[-record_operand_from_end]);
    // A record may point to another that holds the actual statement; one step is followed.
    if (record.inner != absent_word)
        record = pool.read<OtSqlStatement>(record.inner);
    std::string text(pool.text_at(record.text));
    // Brackets go in from the last placeholder to the first, and the end before the start, because
    // an insertion shifts everything after it. In "where id =0 " the placeholder spans 10 to 11;
    // putting "[" in at 10 first would move its end to 12.
    for (std::size_t i = record.host_var_count; i-- > 0;) {
        const auto place = ot_read_record<OtSqlPlaceholder>(pool.bytes_at(record.positions), i).value();
        text.insert(place.end, "]").insert(place.start, "[");
    }
    return text;
}

TEST(EmbeddedSql, TextIsRebuiltOnOneLine)
{
    // Host variables are replaced by a literal of their type: 0 for an int, ' ' for a string or
    // blob, and for a date the {d} that the fake driver answers. Indicators such as :ind leave no
    // text, the INTO list is dropped, and comments vanish, so the :x inside one is not taken for a
    // variable. A positioned delete is stored without its "where current of" clause.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"SELECT t . A, count(*)\n INTO :i :ind,\n :s FROM T WHERE a = :i and b=:s or c<:d;",
            "SELECT t.A ,count ( *) FROM T WHERE a =[0] and b =[' '] or c < [{d}] "},
        {"Update t set a = :i:ind -- don't; :x\n where b != -1 and c!=2 using sqlca;",
            "update t set a =[0] where b != - 1 and c!= 2 "},
        {R"(insert into t values ('it''s', '' 'x', "a""b");)", R"(insert into t values ( 'it''s' ,'' 'x' ,"a""b" ) )"},
        {"declare c cursor for select a from t for update of a;\ndelete from t\nWhere current of c;", "delete from t"},
        {"updateblob t set pic = :b where id = :i;", "updateblob t set pic =[' '] where id =[0] "},
        {"execute immediate 'drop table t';", "drop table t"},
        {"select a -- the first\n into :i -- the count\n , :s :ind -- and its name\n from t -- all rows\n;",
            "select a from t "},
        {"execute immediate 'drop table t' -- gone\n;", "drop table t"},
    };
    FakeDbms dbms;
    WindowScripts scripts(dbms.options());
    for (const auto& [statement, expected] : cases) {
        ASSERT_EQ(scripts.compile_body(std::string(locals).append(statement)), "") << statement;
        EXPECT_EQ(stored_text(scripts.open_event()), expected);
    }
    // Eight scripts lead to six connections, so compiling a script does not always connect, and
    // every connection made is given back.
    EXPECT_EQ(dbms.connects, 6);
    EXPECT_EQ(dbms.releases, 6);
}

TEST(EmbeddedSql, Messages)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"open c;\nclose c;\nfetch c into :i;", "C0039@1 C0039@2 C0039@3"},
        {"declare p procedure for x;\nopen p;", "C0039@2"},
        {"commit using sqlda;\nrollback using i;", "C0043@1 C0043@2"},
        {"delete from t where a = :sqlca;", "C0044@1"},
        {"select a into :i :s from t;", "C0045@1"},
        {"declare c cursor for select 1;\nfetch prior c into :i;\nfetch last c into :i;", "C0054@2"},
        {"declare c cursor for select 1;\nupdate t set a = 1 where current of c;", "C0054@2"},
        {"execute immediate :i;", "C0102@1"},
        {"prepare sqlda from :s;", "C0103@1"},
        {"declare c cursor for select 1;\nopen dynamic c using :i;\nopen dynamic c using descriptor sqlda;",
            "C0104@2 C0107@3"},
        {"describe sqlsa into sqlsa;", "C0105@1"},
        {"selectblob a into :b, :b from t;\nupdateblob t set a = 1;", "C0108@1 C0108@2"},
        {"insert into t values (1)", "C0031@2"},
        {"delete nonsense;", ""},
    };
    FakeDbms dbms;
    dbms.denied = {DBI_REQ_DYNAMIC_FORMAT_3, DBI_REQ_POSITIONED_STATEMENTS};
    WindowScripts scripts(dbms.options());
    for (const auto& [statement, expected] : cases)
        EXPECT_EQ(scripts.compile_body(std::string(locals).append(statement)), expected) << statement;

    // The same rejected statement does give a message when the script is checked; its text carries
    // the line number and the driver's own words.
    EXPECT_EQ(scripts.check_body("declare c dynamic cursor for sqlsa;\nopen dynamic c;\ndelete nonsense;"), "C0038@3");
    EXPECT_EQ(
        CM_GET_ERROR_LIST(scripts.fixture.compiler()).back().text, "(0003): Database Warning C0038: near nonsense");
    EXPECT_EQ(WindowScripts().compile_body("connect;\ndelete\nfrom t;\ncommit;"), "C0042@2");
}

TEST(EmbeddedSql, DeclarationsAreFoundWhereverTheyStand)
{
    // Declared before the app, whose options point into it.
    FakeDbms dbms;
    ScriptFixture app(dbms.options());
    // The three declarations stand in global, instance and shared variables. The shared one comes
    // after the event script in the source, and "everywhere" belongs to the application but is
    // fetched from u_rows.
    const bool compiled = app.compile({
        application("open everywhere;", "long key\ndeclare everywhere cursor for select :key;"),
        user_object("u_rows", "nonvisualobject", R"(type variables
int id
declare own procedure for 'sp x' @id = :id;
end variables
on constructor;execute own;
fetch everywhere into :id;
end on
shared variables
declare common cursor for select 2;
end variables)"),
    });
    ASSERT_TRUE(compiled) << app.errors();
    // The statements are described after a reload, so they have to survive being saved.
    ASSERT_TRUE(app.save_and_reload());

    // A name that is no declared statement gives "?", as the plain variable id does. Lookup
    // ignores case: "Own" finds own.
    auto described = [&](std::string_view name) {
        return CM_DESCRIBE_STATEMENT(app.compiler(), app.group("u_rows.sru")->index, name)
            .value_or(CmDeclaredStatement{"?"})
            .text;
    };
    EXPECT_EQ(described("Own"), "execute  sp x  @id =0 ");
    EXPECT_EQ(described("common"), "select 2 ");
    EXPECT_EQ(described("everywhere"), "select 0 ");
    EXPECT_EQ(described("id"), "?");
}

} // namespace
} // namespace kv::test
