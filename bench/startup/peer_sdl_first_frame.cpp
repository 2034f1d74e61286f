// The peer of startup_bench: SDL2's renderer opens a 640 x 480 window, shows it, presents one
// cleared frame and prints first_frame_ms as startup_bench does. Not part of the engine: the
// start-up script builds it into a temporary folder.
#include <SDL.h>

#include <cstdio>

#include "LaunchClock.hpp"

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                        SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::printf("first_frame_ms=%.2f\n", MillisecondsSinceLaunch());
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
