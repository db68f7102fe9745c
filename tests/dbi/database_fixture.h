// The base of the tests that run once on each DBMS.
#pragma once

#include "dbi/statements.h"
#include "support/test_database.h"

#include <gmock/gmock.h>

namespace kv::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

class OnEachDbms : public testing::TestWithParam<Dbms> {
protected:
    bool on_postgres() const { return is_postgres(GetParam()); }

    // Takes the statements out of the session before running them, so the next request starts with
    // an empty list. A failed ASSERT leaves this function but not the test that called it.
    void run_syntax_list()
    {
        ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
        for (const std::string& sql : std::exchange(session->syntax_list, {}))
            ASSERT_FALSE(DBI_STEP(*session, sql)) << sql << '\n' << session->errtext;
    }

    // Declaration order matters: the session connects through database, so database must be built
    // first and destroyed last.
    TestDatabase database{GetParam()};
    DbiSessionPtr session = database.connect();
};

// One member of every record.
template <typename Record, typename Member>
std::vector<Member> each(const std::vector<Record>& records, Member Record::* member)
{
    std::vector<Member> values;
    for (const Record& record : records)
        values.push_back(record.*member);
    return values;
}

} // namespace kv::test

// The empty first argument gives the test names no prefix.
#define RUN_ON_EACH_DBMS(suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(, suite, testing::ValuesIn(all_dbms), testing::PrintToStringParamName())
