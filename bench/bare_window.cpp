// The least that a program does to show a painted window. It stays until it is killed.
#include <SDL.h>

int main()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("Bare", 30, 30, 940, 660, 0);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    while (SDL_WaitEvent(nullptr))
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
