// Input-to-pixel latency of an X window: waits until the window's picture has stood still, then
// a random part of a frame (so that the press falls anywhere in the program's frame, not always
// at the same point of it), sends one key or mouse button press through the XTEST extension (as
// xdotool does), and reads the window's image back through shared memory until any pixel
// differs. Prints the milliseconds from the press to the first changed image, then releases.
//   bench_first_pixel --window ID (--key KEYSYM | --click X Y) [--still MS] [--timeout MS]
//                     [--poll-us US] [--spread-ms MS]
// X Y are in the window's own pixels. Exit 1 on a setup failure, 3 when the window never stood
// still, 4 when nothing changed within the timeout.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// libXtst ships with xdotool; its headers need not be installed, so it is opened by name.
struct Xtest {
    int (*key)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*button)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;

    bool open() {
        void* lib = dlopen("libXtst.so.6", RTLD_NOW);
        if (!lib) return false;
        key = reinterpret_cast<decltype(key)>(dlsym(lib, "XTestFakeKeyEvent"));
        button = reinterpret_cast<decltype(button)>(dlsym(lib, "XTestFakeButtonEvent"));
        motion = reinterpret_cast<decltype(motion)>(dlsym(lib, "XTestFakeMotionEvent"));
        return key && button && motion;
    }
};

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void pause(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The window's picture, read through one shared-memory segment.
struct Grabber {
    Display* dpy;
    Window win;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    size_t bytes = 0;

    bool open(int w, int h) {
        XWindowAttributes a{};
        XGetWindowAttributes(dpy, win, &a);
        image = XShmCreateImage(dpy, a.visual, unsigned(a.depth), ZPixmap, nullptr, &shm,
                                unsigned(w), unsigned(h));
        if (!image) return false;
        bytes = size_t(image->bytes_per_line) * size_t(image->height);
        shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shm.shmid < 0) return false;
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        // Marked for removal now: it goes when both sides detach, however this program ends.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        return shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy, &shm);
    }
    bool grab() { return XShmGetImage(dpy, win, image, 0, 0, AllPlanes); }
    const char* data() const { return image->data; }
};

int usage(const char* me) {
    std::fprintf(stderr,
                 "usage: %s --window ID (--key KEYSYM | --click X Y) [--still MS] "
                 "[--timeout MS] [--poll-us US] [--spread-ms MS]\n",
                 me);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Window win = 0;
    const char* key = nullptr;
    int clickX = -1, clickY = -1;
    double stillMs = 300, timeoutMs = 2000;
    long pollUs = 500;
    double spreadMs = 1000.0 / 60;
    for (int i = 1; i < argc; ++i) {
        bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--window") && more)
            win = std::strtoul(argv[++i], nullptr, 0);
        else if (!std::strcmp(argv[i], "--key") && more)
            key = argv[++i];
        else if (!std::strcmp(argv[i], "--click") && i + 2 < argc) {
            clickX = std::atoi(argv[++i]);
            clickY = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--still") && more)
            stillMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout") && more)
            timeoutMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--poll-us") && more)
            pollUs = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--spread-ms") && more)
            spreadMs = std::atof(argv[++i]);
        else
            return usage(argv[0]);
    }
    if (!win || (!key) == (clickX < 0)) return usage(argv[0]);

    Display* dpy = XOpenDisplay(nullptr);
    Xtest xt;
    if (!dpy || !XShmQueryExtension(dpy) || !xt.open()) {
        std::fprintf(stderr, "first_pixel: needs a display with MIT-SHM and libXtst.so.6\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, win, &a) || a.map_state != IsViewable) {
        std::fprintf(stderr, "first_pixel: window 0x%lx is not shown\n", win);
        return 1;
    }
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(dpy, win, a.root, 0, 0, &rootX, &rootY, &child);
    // Only what lies on the screen can be read back.
    const int w = std::min(a.width, WidthOfScreen(a.screen) - rootX);
    const int h = std::min(a.height, HeightOfScreen(a.screen) - rootY);
    Grabber g{dpy, win};
    if (w <= 0 || h <= 0 || !g.open(w, h) || !g.grab()) {
        std::fprintf(stderr, "first_pixel: cannot read the window's image\n");
        return 1;
    }

    unsigned keycode = 0;
    if (key) {
        KeySym sym = XStringToKeysym(key);
        keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        if (!keycode) {
            std::fprintf(stderr, "first_pixel: no key \"%s\" on this keyboard\n", key);
            return 1;
        }
        XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
    } else {
        xt.motion(dpy, XScreenNumberOfScreen(a.screen), rootX + clickX, rootY + clickY, 0);
    }
    XSync(dpy, False);

    // Still: the same picture for stillMs in a row.
    std::vector<char> before(g.data(), g.data() + g.bytes);
    const double start = nowMs();
    double same = nowMs();
    while (nowMs() - same < stillMs) {
        if (nowMs() - start > stillMs + 10000) {
            std::fprintf(stderr, "first_pixel: the window never stood still\n");
            return 3;
        }
        pause(2000);
        g.grab();
        if (std::memcmp(before.data(), g.data(), g.bytes) != 0) {
            before.assign(g.data(), g.data() + g.bytes);
            same = nowMs();
        }
    }

    // A still period that is a whole number of frames would start every trial at the same
    // point of the program's frame.
    std::random_device seed;
    std::uniform_real_distribution<double> spread(0, spreadMs);
    pause(long(spread(seed) * 1000));
    const double sent = nowMs();
    if (key)
        xt.key(dpy, keycode, True, 0);
    else
        xt.button(dpy, 1, True, 0);
    XFlush(dpy);
    double changed = -1;
    while (nowMs() - sent < timeoutMs) {
        g.grab();
        if (std::memcmp(before.data(), g.data(), g.bytes) != 0) {
            changed = nowMs();
            break;
        }
        pause(pollUs);
    }
    if (key)
        xt.key(dpy, keycode, False, 0);
    else
        xt.button(dpy, 1, False, 0);
    XSync(dpy, False);
    if (changed < 0) {
        std::printf("timeout\n");
        return 4;
    }
    std::printf("%.2f\n", changed - sent);
    return 0;
}
