// The floor of a window that shows nothing new: a plain SDL2 loop that polls its events and
// sleeps to the next 60th of a second, with SDL's software renderer. It paints once at the start
// and then only when a key goes down or a mouse button is pressed: the whole window flips between
// two colours at once, in the frame the event arrives. That makes it the yardstick for an idle
// frame's CPU and for input-to-pixel latency. bench/side-by-side.sh runs it next to the game.
//   bench_idle_window [--size WxH] [--frames N]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void paint(SDL_Renderer* r, bool lit) {
    if (lit)
        SDL_SetRenderDrawColor(r, 230, 200, 60, 255);
    else
        SDL_SetRenderDrawColor(r, 24, 26, 38, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 450, height = 800, frames = -1;
    for (int i = 1; i < argc; ++i) {
        bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--size") && more &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            ++i;
        } else if (!std::strcmp(argv[i], "--frames") && more) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--size WxH] [--frames N]\n", argv[0]);
            return 2;
        }
    }

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("idle_window", 0, 0, width, height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
        return 1;
    }

    bool lit = false, running = true;
    paint(renderer, lit);
    std::fprintf(stderr, "idle_window: first frame presented\n");
    int drawn = 0;
    while (running && (frames < 0 || drawn < frames)) {
        Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        bool flip = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN)
                flip = true;
        }
        if (flip) paint(renderer, lit = !lit);
        ++drawn;
        double spent = double(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
        if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
    }
    std::fprintf(stderr, "idle_window: closed after %d frames\n", drawn);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
