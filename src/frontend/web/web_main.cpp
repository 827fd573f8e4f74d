// The browser build's entry: the page passes its options as arguments, the browser's frame
// callback runs the loop, and the page reaches the app through the exported functions below.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/web/web_app.h"

namespace {

// The page's entry points are plain C functions with no argument for the app: they reach the
// one app of the tab through this.
frontend::WebApp* theApp = nullptr;

void frameCallback(void* app) {
    static_cast<frontend::WebApp*>(app)->browserFrame();
}

frontend::WebOptions parse(int argc, char** argv) {
    frontend::WebOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--driven")
            o.driven = true;
        else if (a == "--reduced-motion")
            o.reducedMotion = true;
        else if (a == "--seed" && more)
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--scene" && more)
            o.scene = argv[++i];
        else
            std::fprintf(stderr, "upmerge: ignoring the page's argument %s\n", a.c_str());
    }
    return o;
}

}  // namespace

extern "C" {

// library.js: links the helpers SDL's JavaScript needs.
void upmerge_link_sdl_helpers();

EMSCRIPTEN_KEEPALIVE const char* upmerge_command(const char* line) {
    static std::string answer;
    answer = theApp ? theApp->command(line ? line : "")
                    : std::string(R"({"ok":false,"error":"the game is not running"})");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void upmerge_pump() {
    if (theApp) theApp->pump();
}

EMSCRIPTEN_KEEPALIVE void upmerge_hidden(int hidden) {
    if (theApp) theApp->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void upmerge_back() {
    if (theApp) theApp->back();
}

EMSCRIPTEN_KEEPALIVE void upmerge_leave() {
    if (theApp) theApp->leave();
}

}  // extern "C"

int main(int argc, char** argv) {
    upmerge_link_sdl_helpers();
    std::string error;
    std::unique_ptr<frontend::WebApp> app = frontend::WebApp::open(parse(argc, argv), error);
    if (!app) {
        std::fprintf(stderr, "upmerge: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.upmergeFailed) Module.upmergeFailed(UTF8ToString($0));
            },
            error.c_str());
        return 1;
    }
    // The app lives as long as the tab: main returns while the browser keeps calling.
    theApp = app.release();
    emscripten_set_main_loop_arg(frameCallback, theApp, 0, false);
    return 0;
}
