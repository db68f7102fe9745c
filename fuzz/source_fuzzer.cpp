// Any text, compiled as object source or as a script, gives messages or a group that can be stored
// and read back; never a crash.
#include "dbi/session.h"
#include "objmgr/group_table.h"
#include "objmgr/source_entry.h"
#include "objmgr/stored_group.h"
#include "objmgr/types.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"
#include "support/script_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <random>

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
        // Nothing is saved, so every group stays in memory, where searches find it: without the file
        // they never read the library store.
        delete_file(library());
    }
};

// The run of letters and digits, or with `whole_line` the line, around a place in the text.
std::string_view piece_at(std::string_view text, std::size_t place, bool whole_line)
{
    auto belongs = [&](char c) { return whole_line ? c != '\n' : IsCharAlphaNumeric(c) || c == '_'; };
    std::size_t start = place;
    std::size_t end = place + 1;
    while (start > 0 && belongs(text[start - 1]) && belongs(text[start]))
        --start;
    while (end < text.size() && belongs(text[end - 1]) && belongs(text[end]))
        ++end;
    return text.substr(start, end - start);
}

// Copies one word or line over another. Unlike most changes of bytes, that often leaves text that parses.
std::string transplant(std::string_view text, std::minstd_rand& random)
{
    const bool whole_line = random() % 3 == 0;
    const std::string_view donor = piece_at(text, random() % text.size(), whole_line);
    const std::string_view target = piece_at(text, random() % text.size(), whole_line);
    return std::string(text).replace(static_cast<std::size_t>(target.data() - text.data()), target.size(), donor);
}

// The ways a text is compiled. Each input is compiled one way, chosen by its length, so that every way is
// tried at the cost of one.
enum class Way { declarations, everything, run_script, compile_script, count };

void compile(std::string_view text, Way way)
{
    static Project project;
    ObContext& context = project.context();
    auto expect_verdict = [&](bool compiled) {
        if (compiled != CM_GET_ERROR_LIST(project.compiler()).empty())
            std::abort();
        CM_FREE_ERROR_LIST(project.compiler());
    };

    if (way == Way::declarations || way == Way::everything) {
        const CmCompilePass pass = way == Way::declarations ? CmCompilePass::Declarations : CmCompilePass::Everything;
        ObGroup* group = ob_compile_source(context, project.library(), "w_fuzz.srw", text, pass);
        expect_verdict(group != nullptr);
        if (group && !ob_group_read(ob_group_write(context, *group).value(), ObContextMode::Compile).group)
            std::abort();
        return;
    }
    // A script is compiled into a fresh window, since it adds to the window what it declares.
    const auto compile_script = way == Way::run_script ? CM_RUN_SCRIPT_COMPILER : CM_COMPILE_SCRIPT;
    const ObGroup* window = ob_compile_source(context, project.library(), "w_fuzz.srw", empty_window);
    expect_verdict(
        compile_script(project.compiler(), OB_TYPE_REFERENCE(context, window, "w_fuzz"), window->index, text));
}

} // namespace
} // namespace kv::test

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(
    std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed)
{
    std::minstd_rand random(seed);
    if (size == 0 || random() % 3 == 0)
        return LLVMFuzzerMutate(data, size, max_size);
    char* text = reinterpret_cast<char*>(data);
    return kv::test::transplant({text, size}, random).copy(text, max_size);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using kv::test::Way;
    kv::test::compile(
        {reinterpret_cast<const char*>(data), size}, static_cast<Way>(size % static_cast<size_t>(Way::count)));
    return 0;
}
