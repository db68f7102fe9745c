// Looking at what the compiler made: its messages and its code.
#pragma once

#include "dbi/session.h"
#include "objmgr/types.h"
#include "support/script_fixture.h"

#include <set>

namespace kv::test {

// A DBMS that runs nothing. It has every capability but those denied, and rejects the word "nonsense".
struct FakeDbms {
    FakeDbms();
    CmOptions options();

    std::set<DbiRequest> denied;
    int connects = 0;
    int releases = 0;
    DbiSession session; // last, since it calls the driver as it goes
};

// A compiled window, w_test, for which scripts are compiled as a painter would.
class WindowScripts {
public:
    explicit WindowScripts(CmOptions options = {});

    // Each answers the messages as "C0015@2 C0031@3". A body stands between "on open;" and "end on".
    std::string compile(std::string_view text);
    std::string compile_body(std::string_view body);
    std::string check_body(std::string_view body);

    // The open event as compiled last, and its code without "SM_" and the closing return.
    const ObRoutine& open_event();
    std::string listing();

    ScriptFixture fixture;
    ObClass window;

private:
    std::string messages(bool compiled);
};

} // namespace kv::test
