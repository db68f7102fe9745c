// Works out where the controls of a dialog template go.
#pragma once

#include "platform/user/dialog_template.h"

namespace kv {

struct PlacedControl {
    const DialogItem* item;
    RECT place; // as it is created: that of a drop-down includes its list
};

struct DialogLayout {
    SIZE client_size;
    std::vector<PlacedControl> controls; // in tab order
};

// `dc` has the dialog's font selected.
DialogLayout lay_out_dialog(const DialogItem& root, HDC dc);

} // namespace kv
