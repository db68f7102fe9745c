// The display of a run without a desktop. Windows are drawn all the same, into their retained
// pixels; but nobody sees them and no input comes.
#pragma once

#include "platform/display/display.h"

namespace kv {

class OffscreenDisplay : public Display {
public:
    bool is_attended() const override { return false; }
    SIZE screen_size() const override { return {1024, 768}; }

    void show(HWND, const DesktopWindow&, const PixelView&, RECT) override {}
    void remove(HWND) override {}
    void activate(HWND) override {}

    std::vector<DisplayEvent> take_events() override { return {}; }
    bool wait(std::optional<int> milliseconds, std::span<const int> descriptors) override;

    void set_pointer(const PointerImage&) override {}
    void move_pointer(POINT) override {}
    void beep() override {}

    void set_clipboard_text(const std::string& text) override { clipboard_ = text; }
    std::string clipboard_text() override { return clipboard_; }

private:
    std::string clipboard_;
};

} // namespace kv
