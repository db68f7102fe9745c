// What the graph dialogs need of the layers above them, which register it at start-up.
#pragma once

#include "bgraph/graph_types.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/user/owner_draw.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The control kit. Every entry is needed. In its lists an item's data is the line style or the colour.
struct BgrControlKit {
    int (*dialog_box)(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter);
    bool (*choose_font)(CHOOSEFONT& request);
    bool (*get_save_file_name)(OPENFILENAME& request);
    void (*init_line_style_combo)(HWND combo, BgrLineStyle current);
    void (*draw_line_style_combo)(const DRAWITEMSTRUCT& item);
    void (*init_color_combo)(void* environment, HWND combo, BgrColor current, bool offer_transparent);
    int (*measure_color_combo)(HWND dialog, MEASUREITEMSTRUCT& item);
    void (*draw_color_combo)(const DRAWITEMSTRUCT& item);
};

// The type codes by which the painters know the two kinds of display format.
enum class BgrFormatType { string = 80, number = 81 };

// The development environment. Any entry may be missing, and its button then says so.
struct BgrEnvironmentTools {
    void (*load_formats)(HWND dialog, void* environment, HWND combo, BgrFormatType type) = nullptr;
    // Gives the new format, or none after Cancel.
    std::optional<std::string> (*edit_format)(
        HWND dialog, void* environment, std::string_view format, BgrFormatType type) = nullptr;
};

void bgr_register_control_kit(const BgrControlKit& kit);
// Null until one is registered.
const BgrControlKit* bgr_control_kit();
// The frame and the painter each fill in their own entries.
BgrEnvironmentTools& bgr_environment_tools();

} // namespace kv
