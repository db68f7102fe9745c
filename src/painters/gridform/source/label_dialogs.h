// The two dialogs that the Label and N-Up styles need before their source can be generated: the label
// sheet's geometry, offered from the predefined labels of the presets file, and the rows side by side in
// one detail band.
#pragma once

#include "platform/types.h"

#include <string>

namespace kv {

struct SysPainterContext;
struct DavPainterContext;

// All lengths are in thousandths of the unit.
struct DavLabelValues {
    std::string name;
    bool sheet = true;         // sheet feed, else continuous
    bool left_to_right = true; // else top to bottom
    int units = 2;             // 2: 1/1000 inch, 3: 1/1000 centimetre
    int across = 1, column_spacing = 1, down = 1, row_spacing = 1;
    int top = 0, left = 0, right = 0, bottom = 0;
    int height = 1000, width = 1000;
    int shape = 3; // 1 oval, 2 rectangle, 3 round rectangle
    int ellipse_height = 0, ellipse_width = 0;

    bool operator==(const DavLabelValues&) const = default;
};

// The presets file beside the environment's data.
std::string dav_label_presets_file();

// A predefined label's values from its section of the presets file, the defaults where keys are absent.
DavLabelValues dav_label_preset(std::string_view file, std::string_view name);

// "1.250" for 1250 thousandths, with the decimal separator of the international settings.
std::string dav_label_length_text(int thousandths);
// The thousandths that a length field holds; 0 for what is no number, is negative or lies above 32000.
int dav_label_length(std::string_view text);

// Without `with_values` the dialog starts from the first predefined label. True when confirmed, the values then
// updated.
bool dav_label_dialog(HWND owner, const SysPainterContext* environment, DavLabelValues& values, bool with_values);

// The rows per detail band, 0 when cancelled.
int dav_nup_dialog(HWND owner, const SysPainterContext* environment, int initial_rows);

// The "&Label..." command on a Label definition: true when the settings changed.
bool dav_change_label(DavPainterContext& context);

} // namespace kv
