// The kit's start-up, and its small services.
#include "painters/kit/kit.h"

#include "dbi/dialogs.h"
#include "painters/kit/lists.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::string_view value_property = "KVC";

} // namespace

void kvc_init_library()
{
    dbi_register_control_kit({KVC_DIALOGBOXPARAM, KVC_SHOWWINDOW});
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

} // namespace kv
