// Works windows as a user would, on the offscreen display. Input takes the same road as the
// desktop's, and every action returns once the application has nothing left to do.
//
// The test's body runs beside the application, on a stack of its own. So an action that opens a
// menu or a modal dialog returns while that is open, and the test simply goes on to work it:
//
//     UiDriver ui;
//     ui.click(open_button);                  // its handler now waits in a modal dialog
//     ui.type("name");
//     ui.press(VK_RETURN);                    // the dialog ends and the handler finishes
//
// Code that would wait if the test called it directly goes through `start`.
#pragma once

#include "platform/display/keys.h"
#include "platform/user/messages.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

enum Modifiers : unsigned { no_modifiers = 0, with_shift = 1, with_control = 2, with_alt = 4 };

enum class Button { left, right, middle };

struct ShownBox {
    std::string caption;
    std::string text;
    unsigned type = 0;
};

// The size of the screen that drivers made from now on show, 1024x768 unless set. The screen is
// measured once, as the first window is made: set it before that.
void set_driven_screen(SIZE size);

class UiDriver {
public:
    UiDriver();
    // Ends the loops that still wait, by WM_QUIT, and destroys the windows that are left. So
    // declare it after whatever their procedures use.
    ~UiDriver();

    // Runs `code` as the application, until it is done or waits for the user. It may be a whole
    // program with its own message loop. is_running tells whether any such code has yet to return.
    void start(std::function<void()> code);
    bool is_running() const;
    // Lets the application handle all that is pending, painting included.
    void settle();
    // Sees each message of the driver's own loop first, as accelerators do; true swallows it.
    void set_message_filter(std::function<bool(MSG&)> filter);

    // Keyboard. Text is UTF-8; '\n', '\t' and '\b' press Enter, Tab and Backspace.
    void type(std::string_view text);
    void press(int key, unsigned modifiers = no_modifiers);
    void key_down(int key);
    void key_up(int key);

    // Mouse. Points are in the window's client coordinates, or on the screen with no window.
    void click(HWND window); // in its middle
    void click(HWND window, POINT point, unsigned modifiers = no_modifiers);
    void double_click(HWND window, POINT point);
    void right_click(HWND window, POINT point);
    void drag(HWND window, POINT from, POINT to, unsigned modifiers = no_modifiers);
    void move_mouse(HWND window, POINT point);
    void mouse_down(Button button = Button::left);
    void mouse_up(Button button = Button::left);
    // A release at a place that no move reached first, as a busy desktop may send the end of a drag.
    void mouse_up_at(HWND window, POINT point, Button button = Button::left);
    void wheel(HWND window, POINT point, int notches_down);

    // Clicks through the window's menu bar, or with no window through the open pop-up menu. Labels
    // are given without '&' and shortcut. False if one is missing.
    bool choose_menu(HWND window, const std::vector<std::string>& labels);

    // What the window manager does to a top-level window.
    void close(HWND window);
    void resize(HWND window, int width, int height);
    // Its caption's minimise box, where the window offers one; the window manager minimises the
    // window's owners and the windows they own along with it.
    void minimize(HWND window);
    // The user turns to another application, and back to one of ours.
    void switch_away();
    void switch_to(HWND window);
    // The window manager takes the keys for a moment, for a shortcut of its own such as Alt+F4.
    void take_keys();

    // Timers run on the driver's clock, which moves only here.
    void advance(int milliseconds);

    // Message boxes are recorded and answered at once: with the queued answers in turn, and then
    // with their default buttons. After show_boxes they open as windows instead.
    void answer_box(int button_id);
    void show_boxes();
    const std::vector<ShownBox>& boxes() const;
    int beeps() const;

    // A visible window at any depth whose text, without '&', is this.
    HWND find(std::string_view text, HWND within = {}) const;

    COLORREF pixel(HWND window, POINT in_client);
    // Saves the window with whatever overlaps it, or the whole screen, as NAME.png in the build
    // folder's screenshots/. Gives the path.
    std::string screenshot(std::string_view name, HWND window = {});

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kv::test
