// The dialog that shows how far a Gridform's print has come, and lets the user cancel it. There is one at a time.
#pragma once

#include "gf/data/window_state.h"

namespace kv {

class GfPrintProgress {
public:
    explicit GfPrintProgress(const GfInstance& instance);
    ~GfPrintProgress();
    GfPrintProgress(const GfPrintProgress&) = delete;
    GfPrintProgress& operator=(const GfPrintProgress&) = delete;

    static bool is_open();
    void show_page(int64_t page, int64_t count) const;
};

// Dispatches the messages that wait, the dialog's among them. The print loop itself looks for a cancel.
bool GFPRTABORTPROC(HDC dc, int error);

// The dialog's parameter is the handle of the Gridform.
LRESULT GFPRTABORTDLG(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
