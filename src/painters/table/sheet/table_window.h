// What a table window keeps besides its table: the workspace objects of its key icons and lines, and the state of
// an icon being dragged.
#pragma once

#include "painters/table/sheet/workspace.h"

#include <optional>
#include <vector>

namespace kv {

// The icon and lines of one foreign key or index of a table window.
struct PdtKeyEntry {
    PdtObjectId icon = 0;
    PdtObjectId connecting_line = 0; // to the referenced table's primary key icon
    PdtObjectId column_line = 0;     // to the key's columns
    bool highlighted = false;
    POINT offset{}; // by which the user dragged the icon
    int index = -1; // an index entry's position in the table's indexes
};

// What the key icons were last computed from; the same inputs give the same objects, so they are not sent again.
struct PdtKeyInputs {
    RECT rect{};
    int top_row = 0;
    int row_height = 0;
    int columns_shown = 0;
    std::size_t column_count = 0;
    bool collapsed = true;
    bool hidden_indexes = false;
    bool hidden_keys = false;
    bool primary_highlighted = false;
    POINT primary_offset{};
    std::optional<std::vector<int>> primary_columns;
    std::vector<std::vector<int>> index_columns;
    std::vector<bool> index_unique;
    std::vector<bool> index_highlights;
    DbiForeignKeyList foreign_keys;
    std::vector<bool> foreign_highlights;
    std::vector<POINT> foreign_offsets;
    std::vector<std::optional<RECT>> referenced_icons;
    COLORREF colors[3]{};

    bool operator==(const PdtKeyInputs&) const = default;
};

enum class PdtDragKind : std::uint8_t { None, PrimaryKey, ForeignKey };

struct PdtTableWindow {
    PdtObjectId primary_icon = 0;
    PdtObjectId primary_line = 0;
    bool primary_highlighted = false;
    POINT primary_offset{};
    std::vector<PdtKeyEntry> indexes;
    std::vector<PdtKeyEntry> foreign_keys;
    bool destroying = false;

    PdtDragKind drag = PdtDragKind::None;
    bool drag_timer = false;
    int refresh_countdown = 0;
    POINT press_point{};
    POINT offset_at_press{};
    int dragged_entry = -1;

    std::optional<PdtKeyInputs> index_inputs;   // of the primary key and the indexes
    std::optional<PdtKeyInputs> foreign_inputs; // of the foreign keys
};

PdtTableWindow* pdt_table_window_of(HWND window);
void pdt_register_table_class(const PdtWorkspace& workspace);

// The table's icons and lines brought in line with its window, then the changed ones repainted.
void pdt_update_table_keys(PdtWorkspace& workspace, PdtTableDef& table);
bool pdt_key_drag_running(HWND window);
// Mouse moves, the release and the timer of an icon drag; false when no drag runs.
bool pdt_key_drag_message(PdtWorkspace& workspace, PdtTableDef& table, unsigned message, WPARAM wParam, LPARAM lParam);

// The table and column popup menus, and the commands of the table window.
// The popup opens at the pointer, or at a point of the screen when opened by a key.
void pdt_show_table_popup(PdtWorkspace& workspace, PdtTableDef& table, std::optional<POINT> at = std::nullopt);
void pdt_table_command(PdtWorkspace& workspace, PdtTableDef& table, int command, LPARAM lParam);

RECT moved_rect(RECT rect, POINT by);
bool meets(const RECT& a, const RECT& b);
inline bool PtInRect(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace kv
