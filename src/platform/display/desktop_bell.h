// The desktop's bell, which SDL does not offer.
#pragma once

struct SDL_Window;

namespace kv {

// Silent on a desktop other than X11.
void ring_desktop_bell(SDL_Window* any_window);

} // namespace kv
