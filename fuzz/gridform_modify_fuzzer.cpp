// Modify and Describe texts, a line at a time. Whatever they leave must still save and load.
#include "gf/definition/language.h"
#include "platform/kernel/text.h"
#include "shared/byte_stream.h"

#include <cstdlib>
#include <functional>
#include <unordered_set>

namespace {

constexpr std::string_view source = R"src(release 3;
    table(column=(type=number name=n dbname="n" key=yes) column=(type=char(9) name=s dbname="s" values="a	b")
        column=(type=date name=d dbname="d") column=(type=blob name=b dbname="b")
        retrieve="select :a" arguments=(("a", number)) sort="2A" filter="n > 0")
    group(level=1 by=(2)) data(1, "x", 1994-02-03)
    column(id=1 x="0" y="0" height="9" width="9") column(id=2 x="0" y="0" height="9" width="9" ddlb.sorted=yes)
    compute(name=c band=trailer.1 expression="sum(n for group 1)" x="0" y="0" height="9" width="9")
    text(name=t text="a	s" x="0" y="0" height="9" width="9")
    tableblob(name=o id=4 x="0" y="0" height="9" width="9" table="t" keyclause="k" oleclass="c" clientname="s")
    graph(name=g x="0" y="0" height="9" width="9" values="sum(n for graph)")
    crosstab(name=x values="count(d for crosstab)" crosscol=(width=1))
    crosstab(band=foreground crosstabonly=yes rows="d")
)src";

// The definition is compiled once. Each input starts from a copy loaded from its image, which costs less than
// compiling the text again.
struct Definition {
    std::vector<uint8_t> image;
    // What a copy saves as after a Modify that changes nothing, which still marks the definition as modified.
    std::vector<uint8_t> unchanged;
};

std::vector<uint8_t> image_of(kv::GfInstance& instance)
{
    auto image = kv::gf_write_image(instance);
    if (!image)
        std::abort();
    return *std::move(image);
}

const Definition& definition()
{
    static const Definition compiled = [] {
        std::string error;
        const kv::GfHandle instance = kv::GFCOMPILE(source, &error);
        if (!instance)
            std::abort();
        Definition made{image_of(*instance), {}};
        const kv::GfHandle copy = kv::GFLOADMEMORY(made.image);
        kv::gf_modify(*copy, "");
        made.unchanged = image_of(*copy);
        return made;
    }();
    return compiled;
}

// Many inputs leave the same definition. The definition of an image that was saved before had its source written and
// its image read back then, so they are not again. The hashes are forgotten now and then, to bound them.
bool is_new_image(std::span<const uint8_t> image)
{
    constexpr size_t most_remembered = 1 << 20;
    static std::unordered_set<size_t> seen;
    if (seen.size() >= most_remembered)
        seen.clear();
    return seen.insert(std::hash<std::string_view>{}(kv::text_of(image))).second;
}

} // namespace

// Modify and Describe end a bad text by throwing, several times an input, and after each throw the address
// sanitizer sweeps the whole stack of frames it keeps to catch a use after return. A smaller such stack keeps the
// sweep short. Frames that do not fit in it go on the real stack, unchecked for that, which only deep nesting reaches.
extern "C" const char* __asan_default_options()
{
    return "max_uar_stack_size_log=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kv::GfHandle instance = kv::GFLOADMEMORY(definition().image);
    for (std::string_view line : kv::split(kv::text_of({data, size}), '\n')) {
        kv::gf_modify(*instance, line);
        kv::gf_describe(*instance, line);
    }
    // A definition that saves as it was loaded was written and read back before.
    const auto image = kv::gf_write_image(*instance);
    if (image == definition().unchanged || (image && !is_new_image(*image)))
        return 0;
    kv::gf_write_source(*instance);
    if (image && !kv::GFLOADMEMORY(*image))
        std::abort();
    return 0;
}
