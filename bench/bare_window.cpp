// The yardstick for the window: a plain SDL2 program drawing what a full board shows (35 labelled
// rounded tiles, 5 x 7) with the software renderer, redrawing everything every frame and pacing
// itself to 60 fps with SDL_Delay. Nothing in it is tuned; bench/side-by-side.sh runs it next to
// the game.
//   bench_bare_window [--size WxH] [--frames N] [--font FILE]
#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The labels of the first 35 steps of the ladder, as the game writes them.
const char* const kLabels[35] = {
    "2",    "4",   "8",    "16",   "32",   "64",   "128",  "256", "512", "1024", "2048", "4096",
    "8192", "16k", "32k",  "64k",  "128k", "256k", "512k", "1m",  "2m",  "4m",   "8m",   "16m",
    "32m",  "64m", "128m", "256m", "512m", "1b",   "2b",   "4b",  "8b",  "16b",  "32b"};

// A white rounded square, tinted per tile with SDL_SetTextureColorMod.
SDL_Texture* roundedTile(SDL_Renderer* r, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const float radius = size * 0.16f;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = std::max(0.0f, std::max(radius - (x + 0.5f), (x + 0.5f) - (size - radius)));
            float dy = std::max(0.0f, std::max(radius - (y + 0.5f), (y + 0.5f) - (size - radius)));
            float d = SDL_sqrtf(dx * dx + dy * dy);
            float a = d <= radius - 0.5f ? 1.0f : d >= radius + 0.5f ? 0.0f : radius + 0.5f - d;
            px[y * (s->pitch / 4) + x] = (Uint32(a * 255) << 24) | 0xFFFFFF;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// What a frame draws, redrawn whole every frame.
struct Board {
    SDL_Renderer* renderer;
    SDL_Texture* tileTexture;
    std::vector<SDL_Texture*> labels;
    int left, top, cell, gap, tile;
    int drawn = 0;
    bool running = true;

    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;

        SDL_SetRenderDrawColor(renderer, 24, 26, 38, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < 35; ++i) {
            SDL_Rect at{left + (i % 5) * cell + gap, top + (i / 5) * cell + gap, tile, tile};
            SDL_SetTextureColorMod(tileTexture, Uint8(60 + i * 5), Uint8(200 - i * 4),
                                   Uint8(90 + (i * 37) % 160));
            SDL_RenderCopy(renderer, tileTexture, nullptr, &at);
            int w = 0, h = 0;
            SDL_QueryTexture(labels[i], nullptr, nullptr, &w, &h);
            SDL_Rect text{at.x + (tile - w) / 2, at.y + (tile - h) / 2, w, h};
            SDL_RenderCopy(renderer, labels[i], nullptr, &text);
        }
        SDL_RenderPresent(renderer);
        if (++drawn == 1) std::fprintf(stderr, "bare_window: first frame presented\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    int width = 450, height = 800, frames = -1;
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    for (int i = 1; i < argc; ++i) {
        bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--size") && more &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            ++i;
        } else if (!std::strcmp(argv[i], "--frames") && more) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--font") && more) {
            fontPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--size WxH] [--frames N] [--font FILE]\n", argv[0]);
            return 2;
        }
    }

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }

    // The game's board: five columns of cells across the middle of the window.
    const int cell = width * 124 / 720, gap = cell / 16, tile = cell - 2 * gap;
    const int left = (width - 5 * cell) / 2, top = height / 2 - 7 * cell / 2;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), tile * 3 / 10);
    SDL_Texture* tileTexture = roundedTile(renderer, tile);
    if (!font || !tileTexture) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<SDL_Texture*> labels;
    for (const char* text : kLabels) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        labels.push_back(s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr);
        SDL_FreeSurface(s);
        if (!labels.back()) {
            std::fprintf(stderr, "bare_window: label \"%s\": %s\n", text, SDL_GetError());
            return 1;
        }
    }

    Board board{renderer, tileTexture, labels, left, top, cell, gap, tile};
#ifdef __EMSCRIPTEN__
    // main does not come back from here: the page's frame callback runs the board from now on,
    // which therefore lives on the heap.
    emscripten_set_main_loop_arg([](void* b) { static_cast<Board*>(b)->frame(); }, new Board(board),
                                 0, true);
#endif
    while (board.running && (frames < 0 || board.drawn < frames)) {
        Uint64 start = SDL_GetPerformanceCounter();
        board.frame();
        double spent = double(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
        if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
    }
    const int drawn = board.drawn;
    std::fprintf(stderr, "bare_window: closed after %d frames\n", drawn);

    for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
    SDL_DestroyTexture(tileTexture);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
