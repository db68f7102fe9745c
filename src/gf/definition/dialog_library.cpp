// The sources of the dialogs' Gridforms. Their measures are pixels.
#include "gf/definition/dialog_library.h"

#include "shared/strings.h"

namespace kv {

namespace {

struct DialogGridform {
    std::string_view name;
    std::string_view source;
};

// Column 1 is a key expression, offered from a list that the dialog fills; column 2 is "a" or "d".
constexpr std::string_view sort_expr = R"(release 3;
gridform(units=1 color=67108864)
header(height=20)
detail(height=26)
table(column=(type=char(2000) name=expression dbname="expression")
      column=(type=char(1) name=direction dbname="direction" initial="a"))
text(band=header text="Expression" x="28" y="3" width="240" height="15"
     background.mode="1" font.face="MS Sans Serif" font.height="-8" font.weight="400")
text(band=header text="Order" x="280" y="3" width="90" height="15"
     background.mode="1" font.face="MS Sans Serif" font.height="-8" font.weight="400")
column(band=detail id=1 name=expression tabsequence=10 x="28" y="4" width="240" height="18" border="5"
       ddlb.allowedit=yes ddlb.autohscroll=yes ddlb.vscrollbar=yes ddlb.useasborder=yes
       background.mode="2" background.color="16777215" font.face="MS Sans Serif" font.height="-8" font.weight="400")
column(band=detail id=2 name=direction tabsequence=20 x="280" y="4" width="90" height="18"
       checkbox.text="Ascending" checkbox.on="a" checkbox.off="d" checkbox.3d=yes
       background.mode="1" font.face="MS Sans Serif" font.height="-8" font.weight="400")
)";

constexpr DialogGridform entries[] = {{"sort_expr", sort_expr}};

} // namespace

GfHandle gf_load_dialog_gridform(std::string_view name)
{
    for (const DialogGridform& entry : entries) {
        if (ascii_iequals(entry.name, name))
            return GFCOMPILE(entry.source, nullptr);
    }
    return nullptr;
}

} // namespace kv
