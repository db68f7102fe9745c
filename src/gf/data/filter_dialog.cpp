// The dialog in which the user writes a filter expression. Not built yet: it says so and is taken as cancelled.
#include "gf/data/dialogs.h"

#include <cstdio>

namespace kv {

GfText gf_filter_dialog(GfInstance&)
{
    std::fputs("korvane: the filter dialog is not available yet\n", stderr);
    return std::nullopt;
}

} // namespace kv
