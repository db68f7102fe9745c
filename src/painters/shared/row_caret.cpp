#include "painters/shared/row_caret.h"

#include "platform/display/keys.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>
#include <memory>

namespace kv {
namespace {

struct CaretRow {
    int index = 0;
};

} // namespace

std::optional<int> pdx_row_after_key(int key, int row, int count, int page)
{
    page = std::max(page - 1, 1);
    int to = row;
    switch (key) {
    case VK_UP:
        to = row - 1;
        break;
    case VK_DOWN:
        to = row + 1;
        break;
    case VK_PRIOR:
        to = row - page;
        break;
    case VK_NEXT:
        to = row + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count - 1;
        break;
    default:
        return std::nullopt;
    }
    return std::clamp(to, 0, std::max(count - 1, 0));
}

int pdx_caret_row(HWND window, int count)
{
    const auto row = window_record<CaretRow>(window);
    return row ? std::clamp(row->index, 0, std::max(count - 1, 0)) : 0;
}

void pdx_set_caret_row(HWND window, int row)
{
    auto record = window_record<CaretRow>(window);
    if (!record) {
        record = std::make_shared<CaretRow>();
        set_window_record(window, record);
    }
    record->index = row;
}

void pdx_focus_next_window(std::span<const HWND> ring, HWND from, bool backwards)
{
    const auto at = std::ranges::find(ring, from);
    if (at == ring.end())
        return;
    const std::size_t index = static_cast<std::size_t>(at - ring.begin());
    const std::size_t count = ring.size();
    for (std::size_t step = 1; step < count; ++step) {
        const HWND next = ring[backwards ? (index + count - step) % count : (index + step) % count];
        if (next && IsWindowVisible(next)) {
            SetFocus(next);
            return;
        }
    }
}

} // namespace kv
