// The kit's start-up, and its small services.
#include "painters/kit/kit.h"

#include "bgraph/graph_kit.h"
#include "dbi/dialogs.h"
#include "frame/objects/control_kit.h"
#include "frame/quick_query/quick_query.h"
#include "painters/kit/lists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kv {
namespace {

constexpr std::string_view value_property = "KVC";

KvcQuickQuery& quick_query()
{
    static KvcQuickQuery registered;
    return registered;
}

constinit void (*surface_setup)() = nullptr;

void init_graph_line_styles(HWND combo, BgrLineStyle current)
{
    constexpr int thickness = 1;
    KVC_INITLINESTYLECOMBO(combo, MAKELONG(static_cast<int>(current), thickness), true);
}

void init_graph_colors(void* environment, HWND combo, BgrColor current, bool offer_transparent)
{
    KVC_INITCOLORCOMBO(static_cast<const SysPainterContext*>(environment), combo, current, offer_transparent);
}

} // namespace

void kvc_init_library()
{
    dbi_register_control_kit({KVC_DIALOGBOXPARAM, KVC_SHOWWINDOW});
    bgr_register_control_kit({KVC_DIALOGBOXPARAM, KVC_CHOOSEFONT, KVC_GETSAVEFILENAME, init_graph_line_styles,
        KVC_DRAWLINESTYLECOMBO, init_graph_colors, KVC_MEASURECOLORCOMBO, KVC_DRAWCOLORCOMBO});
    pl_register_control_kit({KVC_DIALOGBOXPARAM, KVC_GETOPENFILENAME});
    if (!surface_setup) {
        std::fputs("The design surface has not handed its start-up to the control kit.\n", stderr);
        std::abort();
    }
    surface_setup();
    if (!quick_query()) {
        kvc_register_quick_query([](const SysPainterContext* context, HWND owner, LPARAM value) {
            return context ? FRM_QUICK_QUERY(const_cast<SysPainterContext&>(*context), owner, value) : std::nullopt;
        });
    }
}

extern "C" void KV_InitControlKit()
{
    kvc_init_library();
}

void kvc_register_surface_setup(void (*setup)())
{
    surface_setup = setup;
}

LPARAM KVC_PROPSET(HWND window, LPARAM value)
{
    SetProp(window, value_property, value);
    return value;
}

LPARAM KVC_PROPGET(HWND window)
{
    return GetProp(window, value_property);
}

void KVC_PROPRELEASE(HWND window, unsigned message)
{
    if (message == WM_NCDESTROY)
        RemoveProp(window, value_property);
}

void KVC_SORTFONTSIZES(std::span<int> sizes)
{
    std::ranges::sort(sizes);
}

void kvc_register_quick_query(KvcQuickQuery query)
{
    quick_query() = std::move(query);
}

std::optional<std::string> KVC_QUICKQUERY(const SysPainterContext* context, HWND owner, LPARAM value)
{
    if (quick_query())
        return quick_query()(context, owner, value);
    std::fputs("korvane: the quick-select dialog is not available\n", stderr);
    return std::nullopt;
}

} // namespace kv
