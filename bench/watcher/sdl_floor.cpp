// kalvex-sdl-floor: the least an SDL2 program does to show a window of the calculator's
// size drawn in software, in the calculator's order: SDL started as the calculator starts
// it, a hidden window, its surface filled and presented, the window shown and presented
// again; then it waits until it is closed. bench/startup-vs-peers.sh starts it beside
// xcalc and the calculator, so that what SDL2 itself costs is seen in the same run.
#include <SDL.h>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("SDL2 floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 480, 588,
                                        SDL_WINDOW_HIDDEN);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x33, 0x66, 0x99));
  SDL_UpdateWindowSurface(window);
  SDL_ShowWindow(window);
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
  }
  SDL_Quit();
  return 0;
}
