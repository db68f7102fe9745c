// The display's events, waiting to become messages. An event finds its window only when it is
// taken, so that it goes where the messages before it have left the focus and the capture.
#pragma once

#include "platform/display/display.h"
#include "platform/user/queue.h"

namespace kv::user {

std::optional<MSG> next_input_message(const MessageFilter& filter, bool remove);

// Keyboard

// Records a key or button as it goes down or up: when the event arrives, and when it is taken.
void note_key_arrived(const DisplayEvent& event);
void note_key_taken(const DisplayEvent& event);
// Its window is none if nobody can have it.
MSG key_message(const DisplayEvent& event);
// Tells the window of a key message that was taken: true for the release of Alt or F10 with no
// other key or button between.
bool is_menu_key_released(int key);
// The press of Alt that is down has been used, and its release enters no menu bar.
void forget_menu_key_press();

// Mouse

struct MouseTarget {
    MSG message; // its window is none if the pointer is over nothing of ours
    int hit = HTNOWHERE;
    unsigned client_message = WM_NULL; // what the message would be in the client area
};

MouseTarget find_mouse_target(const DisplayEvent& event);
// Does what comes before the message: activating and choosing the cursor. False if that used it up.
bool prepare_mouse_message(const DisplayEvent& event, const MouseTarget& target);

// Pointer

// Gives the position as ClipCursor limits it.
POINT note_pointer_moved(POINT position);

} // namespace kv::user
