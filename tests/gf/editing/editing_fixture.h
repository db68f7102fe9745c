// A Gridform host that reads the current cell and the items as a user's script would.
#pragma once

#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/item_text.h"
#include "gf/window/current_cell.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"

#include <gmock/gmock.h>

namespace kv::test {

// A column object in pixels, whose tab sequence follows its number.
inline std::string column_source(int id, const RECT& place, std::string_view more = {})
{
    // Each attribute ends in a blank, so that they can be strung together and followed by `more`:
    // x at 8 gives x="8" and a blank.
    const auto attribute = [](const char* name, int value) { return name + ("=\"" + std::to_string(value) + "\" "); };
    return "column(band=detail id=" + std::to_string(id) + " tabsequence=" + std::to_string(10 * id) + ' '
        + attribute("x", place.left) + attribute("y", place.top) + attribute("width", place.width())
        + attribute("height", place.height()) + R"(font.face="Arial" font.height="-9" )" + std::string(more) + ")\n";
}

// Input goes through `ui` and messages, while stored values are read from the instance behind the
// control, past the editor.
struct EditingHost : GridformHost {
    using GridformHost::GridformHost;

    HWND editor() { return HWND{LOWORD(send(GFM_GET_EDIT_WINDOW))}; }
    HWND dropdown(const char* column) { return HWND{LOWORD(send(GFM_GET_CHILD, 0, to_lparam(column)))}; }

    void go_to(int32_t row, const char* column)
    {
        GFSETCURRENTROWCOL(control, row, instance->table.find_column(column));
        ui.settle();
    }

    // "2 name"
    std::string current() const
    {
        int32_t row = 0;
        int column = 0;
        GFGETCURRENTROWCOL(control, row, column);
        return std::to_string(row) + ' ' + instance->table.column(column).name;
    }

    // Text that is still in the editor does not show here until it has been accepted.
    std::string item(int32_t row, const char* column) const
    {
        const int number = instance->table.find_column(column);
        // Callers count rows from 1, the data counts them from 0.
        const GfItem& value = instance->data->row(row - 1).item(number);
        return value.is_null() ? "null" : gf_format_value_plain(value, instance->table.column(number).type);
    }

    // Of every row, joined by blanks.
    std::string items(const char* column) const
    {
        std::string all;
        // The blank goes before every row but the first: three rows read "1 2 3", and no rows give
        // an empty text.
        for (int32_t row = 1; row <= instance->data->primary_count(); ++row)
            all += (row > 1 ? " " : "") + item(row, column);
        return all;
    }

    // Selecting all and deleting come first, so the text replaces the old one even in a column
    // without autoselect. An empty text just clears the editor.
    void retype(std::string_view text)
    {
        ui.press('A', with_control);
        ui.press(VK_DELETE);
        ui.type(text);
    }
};

} // namespace kv::test
