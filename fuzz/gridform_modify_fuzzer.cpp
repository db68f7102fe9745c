// Modify and Describe texts, a line at a time. Whatever they leave must still save and load.
#include "gf/definition/language.h"
#include "platform/kernel/text.h"
#include "shared/byte_stream.h"

#include <cstdlib>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const kv::GfHandle instance = kv::GFCOMPILE(source, &error);
    for (std::string_view line : kv::split(kv::text_of({data, size}), '\n')) {
        kv::gf_modify(*instance, line);
        kv::gf_describe(*instance, line);
    }
    kv::gf_write_source(*instance);
    if (const auto image = kv::gf_write_image(*instance); image && !kv::GFLOADMEMORY(*image))
        std::abort();
    return 0;
}
