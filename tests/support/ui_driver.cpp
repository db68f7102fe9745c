// The application runs on a thread of its own, but never at the same time as the test: the two hand
// a baton back and forth. The application gives it up only where it would sleep for want of input.

#include "support/ui_driver.h"

#include "platform/display/offscreen_display.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/text.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/menu_popup.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "support/keyboard_reach.h"
#include "support/sandbox.h"

#include <algorithm>
#include <deque>
#include <map>
#include <semaphore>
#include <set>
#include <thread>
#include <utility>

namespace kv::test {

namespace {

using Kind = DisplayEvent::Kind;

constexpr std::pair<unsigned, int> modifier_keys[] = {
    {with_shift, VK_SHIFT}, {with_control, VK_CONTROL}, {with_alt, VK_MENU}};

// Shared by all drivers and kept from one to the next, so a size set by one test holds until it is
// set again.
SIZE driven_screen{1024, 768};

class DrivenDisplay final : public OffscreenDisplay {
public:
    bool is_attended() const override { return !is_closing; }
    SIZE screen_size() const override { return driven_screen; }
    // No lock is needed here or for the other fields, as only the thread that has the baton
    // touches them.
    std::vector<DisplayEvent> take_events() override { return std::exchange(events, {}); }
    void beep() override { ++beeps; }
    void show(HWND window, const DesktopWindow& wanted, const PixelView&, RECT) override
    {
        DesktopWindow& kept = described[window.value] = wanted;
        kept.icon = {};
    }
    void remove(HWND window) override { described.erase(window.value); }

    bool wait(std::optional<int> milliseconds, std::span<const int> descriptors) override
    {
        // Once closing, the baton is not handed over again: the test thread is joining this one
        // and would not give it back.
        if (is_closing)
            return false;
        if (std::this_thread::get_id() != application)
            return wait_in_test(milliseconds, descriptors);
        // Noted before the baton goes, so that advance() knows how far the clock may move before
        // the application wants to wake.
        next_wake = milliseconds;
        // Release comes before acquire; the other way round both threads would wait for good.
        test_turn.release();
        application_turn.acquire();
        // The job is taken out before it runs, because its code may wait for input and come back
        // through here, where it would be started a second time. A job started during such a wait
        // nests, and running_jobs is then 2.
        if (const auto code = std::exchange(job, {})) {
            ++running_jobs;
            code();
            --running_jobs;
        }
        return true;
    }

    // Code that the test calls directly has nobody to wait for, so its time passes at once.
    static bool wait_in_test(std::optional<int> milliseconds, std::span<const int> descriptors)
    {
        // A limit of 250 with nothing to read puts the clock 250 milliseconds on and answers true.
        // Without a limit there is no time to let pass, and the answer is false.
        if (!descriptors.empty() && !readable_descriptors(descriptors, milliseconds).empty())
            return true;
        advance_clock(milliseconds.value_or(0));
        return milliseconds.has_value();
    }

    // Both begin at 0, so each thread blocks until the other releases it.
    std::binary_semaphore test_turn{0};
    std::binary_semaphore application_turn{0};
    std::thread::id application;
    std::vector<DisplayEvent> events;
    std::function<void()> job;
    // Milliseconds until the application wants to wake by itself; empty when it waits without a
    // limit.
    std::optional<int> next_wake;
    int running_jobs = 0;
    int beeps = 0;
    bool is_closing = false;
    std::map<std::uint16_t, DesktopWindow> described; // each window on the display as last shown
};

int button_key(Button button)
{
    return button == Button::left ? VK_LBUTTON : button == Button::right ? VK_RBUTTON : VK_MBUTTON;
}

struct Keystroke {
    int key;
    unsigned modifiers;
};

Keystroke keystroke_for(char character)
{
    // Tab and backspace have the same number as a character and as a virtual key, so only the
    // newline is translated.
    if (character == '\n' || character == '\t' || character == '\b')
        return {character == '\n' ? VK_RETURN : character, no_modifiers};
    for (int key = 0; key < VK_CHARACTER; ++key) {
        // The keypad's codes come before those of the punctuation keys, so without this a "-"
        // could be typed as the keypad's minus.
        if (key >= VK_NUMPAD0 && key <= VK_DIVIDE)
            continue;
        if (us_character(key, false) == character)
            return {key, no_modifiers};
        if (us_character(key, true) == character)
            return {key, with_shift};
    }
    // A character that the US layout lacks goes as VK_CHARACTER, and the event carries the
    // character itself.
    return {VK_CHARACTER, no_modifiers};
}

} // namespace

struct UiDriver::State {
    void run_application()
    {
        // Waits for the first settle(), by which time the constructor has stored this thread's id.
        screen->application_turn.acquire();
        while (!screen->is_closing) {
            MSG message;
            // A false answer from GetMessage does not end the loop; only is_closing does. A
            // message for which the filter answers true goes no further.
            if (!GetMessage(message) || (filter && filter(message)))
                continue;
            TranslateMessage(message);
            DispatchMessage(message);
        }
    }

    void settle()
    {
        // Code that runs as the application has nobody to hand over to.
        if (std::this_thread::get_id() == screen->application)
            return;
        // Returns when the application waits for input again, so what it was asked to do has been
        // done or is waiting in a loop of its own. The checks below then look at a screen that
        // nobody is changing.
        screen->application_turn.release();
        screen->test_turn.acquire();
        if (checks_mnemonics) {
            for (std::string& fault : shown_mnemonic_clashes())
                report_once(std::move(fault));
            for (std::string& fault : shown_unreachable_controls())
                report_once(std::move(fault));
        }
    }

    void report_once(std::string fault)
    {
        // A fault stays on the screen through many calls of settle(), and only its first insertion
        // reports it.
        if (reported_faults.insert(fault).second)
            report_fault(fault);
    }

    void send(DisplayEvent event)
    {
        // The pauses are added to the event's time alone; the clock that timers go by does not
        // move.
        event.time = GetTickCount() + pauses;
        screen->events.push_back(event);
        // Settling after each event lets the application deal with it before the next one is made.
        settle();
    }

    void hold(unsigned modifiers, Kind kind)
    {
        for (const auto& [modifier, key] : modifier_keys) {
            if (modifiers & modifier)
                send({.kind = kind, .key = key});
        }
    }

    void strike(Keystroke stroke, char character)
    {
        hold(stroke.modifiers, Kind::key_down);
        send({.kind = Kind::key_down, .key = stroke.key, .character = character});
        send({.kind = Kind::key_up, .key = stroke.key});
        hold(stroke.modifiers, Kind::key_up);
    }

    // Keeps the next click from being taken for the second half of a double click.
    void pause() { pauses += GetDoubleClickTime(); }

    int on_box(std::string_view text, std::string_view caption, unsigned type)
    {
        boxes.push_back({std::string(caption), std::string(text), type});
        // Queued answers go first, in the order they were given. With none left the default button
        // is taken, or 0 after show_boxes(); while closing it is the default button again.
        if (answers.empty())
            return shows_boxes && !screen->is_closing ? 0 : default_message_box_button(type);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Not owned: replace_display holds the display, and the pointer is good until the destructor
    // replaces it.
    DrivenDisplay* screen = nullptr;
    std::thread application;
    std::function<bool(MSG&)> filter;
    POINT pointer;
    uint32_t pauses = 0;
    std::vector<ShownBox> boxes;
    std::deque<int> answers;
    bool shows_boxes = false;
    bool checks_mnemonics = true;
    std::set<std::string> reported_faults;
};

void set_driven_screen(SIZE size)
{
    driven_screen = size;
}

UiDriver::UiDriver()
    : state_(std::make_unique<State>())
{
    freeze_ticks();
    auto driven = std::make_unique<DrivenDisplay>();
    state_->screen = driven.get();
    replace_display(std::move(driven));
    set_message_box_hook(std::bind_front(&State::on_box, state_.get()));
    state_->application = std::thread(&State::run_application, state_.get());
    // Stored after the thread has begun, which is early enough: the thread is blocked until
    // settle() below hands it the baton.
    state_->screen->application = state_->application.get_id();
    settle();
}

UiDriver::~UiDriver()
{
    // The filter belongs to the test and may refer to things that are already gone, so it is
    // dropped before the application runs again.
    state_->filter = {};
    // Set before the baton is released, so that the application finds it when it wakes and its
    // waits fail until the thread ends.
    state_->screen->is_closing = true;
    state_->screen->application_turn.release();
    state_->application.join();
    for (const HWND window : child_windows({}))
        DestroyWindow(window);
    // Clears the queue for the next driver. Win32 gives out WM_TIMER only after posted messages,
    // so the loop can stop at one, where a running timer might go on producing them.
    for (MSG left; PeekMessage(left, {}, WM_NULL, WM_NULL, PM_REMOVE) && left.message != WM_TIMER;) {}
    // The hook holds a plain pointer to the state, so it has to go before the state does.
    set_message_box_hook({});
    replace_display(nullptr);
}

void UiDriver::start(std::function<void()> code)
{
    // The application picks the code up in its wait and runs it there. This returns when the code
    // has ended or waits for input, and is_running() tells which.
    state_->screen->job = std::move(code);
    settle();
}

bool UiDriver::is_running() const
{
    return state_->screen->running_jobs > 0;
}

void UiDriver::settle()
{
    state_->settle();
}

void UiDriver::set_message_filter(std::function<bool(MSG&)> filter)
{
    state_->filter = std::move(filter);
}

void UiDriver::type(std::string_view text)
{
    // The text becomes single-byte first, so that each char is one keystroke.
    for (const char character : from_utf8(text))
        state_->strike(keystroke_for(character), character);
}

void UiDriver::press(int key, unsigned modifiers)
{
    // Shift counts whether it comes with this call or is held since key_down(VK_SHIFT).
    state_->strike({key, modifiers}, us_character(key, (modifiers & with_shift) || is_key_down(VK_SHIFT)));
}

void UiDriver::key_down(int key)
{
    state_->send({.kind = Kind::key_down, .key = key, .character = us_character(key, is_key_down(VK_SHIFT))});
}

void UiDriver::key_up(int key)
{
    state_->send({.kind = Kind::key_up, .key = key});
}

void UiDriver::move_mouse(HWND window, POINT point)
{
    // Kept in screen coordinates, as the button and wheel events that follow happen where the
    // pointer was left.
    state_->pointer = map_point(window, {}, point);
    state_->send({.kind = Kind::mouse_move, .position = state_->pointer});
}

void UiDriver::mouse_down(Button button)
{
    state_->send({.kind = Kind::button_down, .position = state_->pointer, .key = button_key(button)});
}

void UiDriver::mouse_up(Button button)
{
    state_->send({.kind = Kind::button_up, .position = state_->pointer, .key = button_key(button)});
}

void UiDriver::mouse_up_at(HWND window, POINT point, Button button)
{
    state_->pointer = map_point(window, {}, point);
    mouse_up(button);
}

void UiDriver::click(HWND window)
{
    click(window, GetClientRect(window).center());
}

void UiDriver::click(HWND window, POINT point, unsigned modifiers)
{
    drag(window, point, point, modifiers);
}

void UiDriver::double_click(HWND window, POINT point)
{
    click(window, point);
    // No pause before this press: the clock stands still, so it falls within the double click time
    // of the first.
    mouse_down();
    mouse_up();
}

void UiDriver::right_click(HWND window, POINT point)
{
    state_->pause();
    move_mouse(window, point);
    mouse_down(Button::right);
    mouse_up(Button::right);
}

void UiDriver::drag(HWND window, POINT from, POINT to, unsigned modifiers)
{
    // Worked out before the button goes down, since the press or the moves may shift the window
    // that the point is relative to.
    const POINT end = map_point(window, {}, to);
    state_->pause();
    state_->hold(modifiers, Kind::key_down);
    move_mouse(window, from);
    mouse_down();
    if (from != to) {
        // Stops halfway, so that the program sees a move under way before the last one: from (10,
        // 10) to (30, 50) it passes (20, 30).
        move_mouse({}, {(state_->pointer.x + end.x) / 2, (state_->pointer.y + end.y) / 2});
        move_mouse({}, end);
    }
    mouse_up();
    state_->hold(modifiers, Kind::key_up);
}

void UiDriver::wheel(HWND window, POINT point, int notches_down)
{
    move_mouse(window, point);
    state_->send({.kind = Kind::wheel, .position = state_->pointer, .lines = notches_down * lines_per_wheel_notch});
}

bool UiDriver::choose_menu(HWND window, const std::vector<std::string>& labels)
{
    for (const std::string& label : labels) {
        // The window is used for the first label only; the exchange empties it, so later labels
        // are looked for without one, in the menus that the clicks opened. When a label is not
        // found, the clicks already made stand.
        const std::optional<RECT> item = find_menu_item(std::exchange(window, {}), from_utf8(label));
        if (!item)
            return false;
        click({}, item->center());
    }
    return true;
}

void UiDriver::close(HWND window)
{
    state_->send({.kind = Kind::close, .window = window});
}

void UiDriver::minimize(HWND window)
{
    // The window manager minimises a window with its owners and the windows they own, as one group whose
    // reports come together, the group's top first.
    const auto& described = state_->screen->described;
    // Climbs from owner to owner until a window has none or is not on the display.
    const auto top_of = [&](std::uint16_t handle) {
        for (auto shown = described.find(handle); shown != described.end() && shown->second.owner;
            shown = described.find(handle))
            handle = shown->second.owner.value;
        return handle;
    };
    const auto clicked = described.find(window.value);
    if (clicked == described.end() || !clicked->second.has_minimize_box)
        return;
    const std::uint16_t top = top_of(window.value);
    std::vector<std::uint16_t> group{top};
    for (const auto& [handle, shown] : described)
        if (handle != top && top_of(handle) == top)
            group.push_back(handle);
    // For a dialog owned by a frame the group is the frame, then the dialog. The events are queued
    // together and settled once, not sent one by one, so the application takes them as one report.
    for (const std::uint16_t handle : group)
        state_->screen->events.push_back({.kind = Kind::placed,
            .window = HWND{handle},
            .content = described.at(handle).content,
            .state = ShowState::minimized,
            .time = GetTickCount() + state_->pauses});
    settle();
}

void UiDriver::switch_away()
{
    state_->send({.kind = Kind::focus_left});
}

void UiDriver::take_keys()
{
    state_->send({.kind = Kind::keyboard_taken});
}

void UiDriver::switch_to(HWND window)
{
    state_->send({.kind = Kind::focused, .window = window});
}

void UiDriver::resize(HWND handle, int width, int height)
{
    const user::WindowRef window = user::find_window(handle);
    if (!window)
        return;
    RECT content = user::desktop_content(*window).moved(window->rect.left, window->rect.top);
    // The content grows by the difference, which leaves the frame's width out of it: a window 300
    // wide asked to be 320 gets 20 more.
    content.right += width - window->rect.width();
    content.bottom += height - window->rect.height();
    state_->send({.kind = Kind::placed, .window = handle, .content = content});
}

void UiDriver::advance(int milliseconds)
{
    settle();
    while (milliseconds > 0) {
        // Goes from wake to wake, so that each timer runs at its own time: 250 milliseconds with a
        // timer every 100 are steps of 100, 100 and 50. A wake that is due at once still counts as
        // 1, or the loop would not end.
        const int step = std::clamp(state_->screen->next_wake.value_or(milliseconds), 1, milliseconds);
        advance_clock(step);
        milliseconds -= step;
        settle();
    }
}

void UiDriver::answer_box(int button_id)
{
    state_->answers.push_back(button_id);
}

void UiDriver::show_boxes()
{
    state_->shows_boxes = true;
}

const std::vector<ShownBox>& UiDriver::boxes() const
{
    return state_->boxes;
}

int UiDriver::beeps() const
{
    return state_->screen->beeps;
}

HWND UiDriver::find(std::string_view text, HWND within) const
{
    const std::string wanted = from_utf8(text);
    for (const HWND window : descendant_windows(within)) {
        // Compared without the mnemonic mark, so "Open" finds "&Open". The first visible match
        // wins, and no match gives a null handle.
        if (IsWindowVisible(window) && without_prefix(GetWindowText(window)) == wanted)
            return window;
    }
    return {};
}

COLORREF UiDriver::pixel(HWND window, POINT in_client)
{
    // Lets the application finish its painting before the screen is read.
    settle();
    return to_colorref(*capture_screen(RECT::at(map_point(window, {}, in_client), {1, 1})).row(0));
}

std::string UiDriver::screenshot(std::string_view name, HWND window)
{
    settle();
    const std::string path = screenshot_path(name);
    write_file(path, encode_png(capture_screen(GetWindowRect(window ? window : GetDesktopWindow()))));
    return path;
}

} // namespace kv::test
