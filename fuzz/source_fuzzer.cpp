// Any text, compiled as object source and as a script, gives messages or a group that can be stored
// and read back; never a crash.
#include "dbi/session.h"
#include "objmgr/group_table.h"
#include "objmgr/source_entry.h"
#include "objmgr/stored_group.h"
#include "objmgr/types.h"
#include "support/script_fixture.h"

#include <cstdint>
#include <cstdlib>

namespace kv::test {
namespace {

constexpr std::string_view empty_window = "global type w_fuzz from window\nend type\n";

// It answers every request with success and nothing else.
DbiSession* idle_session()
{
    static DbiSession session;
    session.driver_entry = [](DbiSession*) { return 0; };
    return &session;
}

struct Project : ScriptFixture {
    Project()
        : ScriptFixture({.connect = idle_session})
    {
        if (!compile({application("", "long total"), global_function("long twice (long n)", "return 2 * n"),
                structure("point", "int x, y[2]")}))
            std::abort();
    }
};

void compile_every_way(std::string_view text)
{
    static Project project;
    ObContext& context = project.context();
    auto expect_verdict = [&](bool compiled) {
        if (compiled != CM_GET_ERROR_LIST(project.compiler()).empty())
            std::abort();
        CM_FREE_ERROR_LIST(project.compiler());
    };

    for (const CmCompilePass pass : {CmCompilePass::Declarations, CmCompilePass::Everything}) {
        ObGroup* group = ob_compile_source(context, project.library(), "w_fuzz.srw", text, pass);
        expect_verdict(group != nullptr);
        if (group && !ob_group_read(ob_group_write(context, *group).value(), ObContextMode::Compile).group)
            std::abort();
    }
    for (const auto compile : {CM_RUN_SCRIPT_COMPILER, CM_COMPILE_SCRIPT}) {
        const ObGroup* window = ob_compile_source(context, project.library(), "w_fuzz.srw", empty_window);
        expect_verdict(compile(project.compiler(), OB_TYPE_REFERENCE(context, window, "w_fuzz"), window->index, text));
    }
}

} // namespace
} // namespace kv::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kv::test::compile_every_way({reinterpret_cast<const char*>(data), size});
    return 0;
}
