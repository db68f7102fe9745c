// The list of a table's columns that a clause dialog adds its entries from. A column that is listed in the
// dialog is marked; a click on a column toggles its mark, and the dialog either takes it or puts the mark back.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <vector>

namespace kv::pdv_dialog {

class ColumnPicker {
public:
    void attach(HWND list, const std::vector<std::string>& names);
    // After LBN_SELCHANGE: the column whose mark the click changed, and whether it is now marked.
    struct Toggle {
        int index;
        bool marked;
    };
    std::optional<Toggle> toggled();
    void set_mark(int index, bool marked);
    int index_of(std::string_view name) const;
    const std::string& name(int index) const { return names_[static_cast<std::size_t>(index)]; }

private:
    HWND list_{};
    std::vector<std::string> names_;
    std::vector<bool> marks_;
};

} // namespace kv::pdv_dialog
