/*
 * Keeps a remembered mark beside each entry of a multiple-selection list, so that a click shows up
 * as a difference between the two. Names, marks and list entries share one index, so the list must
 * keep insertion order.
 */
#include "painters/sql/dialogs/column_picker.h"

#include "platform/controls/list_box.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv::pdv_dialog {

void ColumnPicker::attach(HWND list, const std::vector<std::string>& names)
{
    list_ = list;
    names_ = names;
    marks_.assign(names.size(), false);
    SendMessage(list_, LB_RESETCONTENT);
    for (const std::string& name : names_)
        list_add(list_, name);
}

std::optional<ColumnPicker::Toggle> ColumnPicker::toggled()
{
    // Reports just the first difference and records it at once, so the same click is not reported
    // twice. Marks made through set_mark update both sides and never show up here.
    for (std::size_t index = 0; index < names_.size(); ++index) {
        const bool marked = SendMessage(list_, LB_GETSEL, index) > 0;
        if (marked != marks_[index]) {
            marks_[index] = marked;
            return Toggle{static_cast<int>(index), marked};
        }
    }
    return std::nullopt;
}

void ColumnPicker::set_mark(int index, bool marked)
{
    if (index < 0 || index >= static_cast<int>(names_.size()))
        return;
    marks_[static_cast<std::size_t>(index)] = marked;
    SendMessage(list_, LB_SETSEL, marked, static_cast<LPARAM>(index));
}

int ColumnPicker::index_of(std::string_view name) const
{
    const auto found = std::ranges::find(names_, name);
    return found == names_.end() ? -1 : static_cast<int>(found - names_.begin());
}

} // namespace kv::pdv_dialog
