// Loaded into a window program with LD_PRELOAD, it notes the main thread's CPU clock at every
// frame boundary, to tell the CPU of single frames (the slowest of a merge chain) without
// touching the program. A boundary is a call to SDL_Delay, SDL_WaitEventTimeout or ppoll (the
// frame loop's pacing sleep, or its wait that a press cuts short: the game's window waits on the
// X connection with ppoll; Xlib's own waits use poll, which is not counted) or a present
// (SDL_RenderPresent, SDL_UpdateWindowSurface, SDL_UpdateWindowSurfaceRects); only calls from the
// main thread count. At exit it writes one line per boundary to the file named by
// BENCH_FRAME_TIMES: the kind (d for a delay, p for a present), CLOCK_MONOTONIC in ns and the
// thread's CPU time in ns.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Mark {
    char kind;
    int64_t wall, cpu;
};

constexpr int kMarks = 1 << 18;
Mark marks[kMarks];
int count = 0;

int64_t ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void mark(char kind) {
    if (count >= kMarks || syscall(SYS_gettid) != getpid()) return;
    marks[count++] = Mark{kind, ns(CLOCK_MONOTONIC), ns(CLOCK_THREAD_CPUTIME_ID)};
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void writeMarks() {
    const char* path = std::getenv("BENCH_FRAME_TIMES");
    if (!path) return;
    if (FILE* f = std::fopen(path, "w")) {
        for (int i = 0; i < count; ++i)
            std::fprintf(f, "%c %lld %lld\n", marks[i].kind, static_cast<long long>(marks[i].wall),
                         static_cast<long long>(marks[i].cpu));
        std::fclose(f);
    }
}

}  // namespace

extern "C" {

void SDL_Delay(uint32_t ms) {
    static auto real = next<void (*)(uint32_t)>("SDL_Delay");
    mark('d');
    real(ms);
}

int SDL_WaitEventTimeout(void* event, int timeout) {
    static auto real = next<int (*)(void*, int)>("SDL_WaitEventTimeout");
    mark('d');
    return real(event, timeout);
}

int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* timeout, const sigset_t* mask) {
    static auto real =
        next<int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*)>("ppoll");
    mark('d');
    return real(fds, n, timeout, mask);
}

void SDL_RenderPresent(void* renderer) {
    static auto real = next<void (*)(void*)>("SDL_RenderPresent");
    real(renderer);
    mark('p');
}

int SDL_UpdateWindowSurface(void* window) {
    static auto real = next<int (*)(void*)>("SDL_UpdateWindowSurface");
    int r = real(window);
    mark('p');
    return r;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int n) {
    static auto real = next<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects");
    int r = real(window, rects, n);
    mark('p');
    return r;
}

}  // extern "C"
