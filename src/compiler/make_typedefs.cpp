// The build step that makes the system type library. Any message fails it, warnings too: the system
// types are ours, so whatever the compiler remarks on is a fault in them.
#include "compiler/context.h"
#include "compiler/typedef_bootstrap.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace kv;
    if (argc != 4) {
        std::fputs("usage: make_typedefs SCRIPT LIBRARY ID_HEADER\n", stderr);
        return EXIT_FAILURE;
    }
    const CmTypedefFiles files{path_from_native(argv[1]), path_from_native(argv[2]), path_from_native(argv[3])};
    delete_file(files.library);

    const std::unique_ptr<ObContext> context = OB_MGR_INIT();
    CmContext compiler(*context, {});
    const bool built = cm_build_typedefs(compiler, files);
    for (const CmErrorEntry& error : compiler.error_list) {
        fmt::print(stderr, "{}:{}: {}: C{:04}: {}\n", argv[1], error.line,
            error.kind == CmMessageKind::Warning ? "warning" : "error", error.number, to_utf8(error.detail));
    }
    return built && compiler.error_list.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
