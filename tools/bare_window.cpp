// bare_window: SDL alone, opening the window, renderer, streaming texture and
// staging surface the framework opens for a 128 x 128 screen at scale 4 and
// presenting a frame 60 times a second until closed or sent SIGTERM. Its
// peak memory is the baseline the framework's own is compared with: what
// the video driver takes is the same in both. With --unchanged every frame
// presents the same picture: the cost of presenting an idle screen.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool unchanged = argc > 1 && std::strcmp(argv[1], "--unchanged") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const int w = 128, h = 128, scale = 4;
  SDL_Window* window = SDL_CreateWindow("bare_window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w * scale,
                                        h * scale, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1,
                                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                           SDL_RENDERER_TARGETTEXTURE)
                                  : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
  SDL_Surface* staging = SDL_CreateRGBSurface(0, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  if (!texture || !staging) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowCursor(0);
  std::printf("bare_window: running\n");
  std::fflush(stdout);
  bool running = true;
  uint8_t shade = 0;
  uint32_t last = SDL_GetTicks();
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
      if (event.type == SDL_QUIT) running = false;
    }
    if (!unchanged) ++shade;
    std::memset(staging->pixels, shade, static_cast<size_t>(staging->pitch) * h);
    SDL_UpdateTexture(texture, nullptr, staging->pixels, staging->pitch);
    SDL_SetRenderDrawColor(renderer, 5, 5, 10, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // Paced as the framework's loop is where presenting does not wait.
    uint32_t now = SDL_GetTicks();
    if (now - last < 16) SDL_Delay(16 - (now - last));
    last = SDL_GetTicks();
  }
  SDL_FreeSurface(staging);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
