// upmerge: plays in a window, runs headless under the JSON-lines driver, or reads and writes
// board files.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <regex>

#include "engine/runtime.h"
#include "frontend/headless/driver.h"
#include "frontend/sdl/window.h"
#include "game/game.h"
#include "game/persistence/save_cli.h"

namespace {

// The data folder when none is given: the platform's per-user application folder.
std::string defaultDataDir() {
    char* p = SDL_GetPrefPath("upmerge", "upmerge");
    if (!p) return "upmerge-data";
    std::string dir = p;
    SDL_free(p);
    return dir;
}

int runHeadless(const std::string& script, const std::string& dataDir, uint64_t seed,
                const std::string& scene, int width, int height, bool reducedMotion) {
    engine::Runtime::Options options;
    options.data = engine::DataFolder(dataDir.empty() ? defaultDataDir() : dataDir);
    options.seed = seed;
    options.viewWidth = static_cast<float>(width);
    options.viewHeight = static_cast<float>(height);
    options.reducedMotion = reducedMotion;
    engine::Runtime runtime(options);
    game::registerGame(runtime);
    std::string first = scene.empty() ? game::firstScene() : scene;
    if (!runtime.hasScene(first)) {
        std::cerr << "upmerge: unknown scene \"" << first << "\"\n";
        return 2;
    }
    std::string error;
    if (!runtime.start(first, error)) {
        std::cerr << "upmerge: " << error << "\n";
        return 2;
    }
    frontend::Driver driver(runtime, first);
    if (script.empty()) return driver.run(std::cin, std::cout, std::cerr);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "upmerge: cannot read script " << script << "\n";
        return 2;
    }
    return driver.run(in, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Upmerge: throw blocks up, merge equal neighbours."};
    app.set_version_flag("--version", std::string("upmerge ") + UPMERGE_VERSION);
    bool headless = false;
    std::string script, dataDir, scene, screen = "720x1280", font, snapshotPath;
    uint64_t seed = 0;
    int frames = -1, snapshotFrame = -1;
    app.add_flag("--headless", headless, "Run without a window, driven by JSON lines on stdin");
    app.add_option("--script", script, "Read driver commands from this file (with --headless)")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", dataDir, "Folder for settings and the board file");
    app.add_option("--seed", seed, "Random seed (0: from the clock in the window, 1 headless)");
    app.add_option("--scene", scene, "First scene");
    app.add_option("--screen", screen, "Headless view size WxH in pixels")->default_str("720x1280");
    app.add_option("--font", font, "TrueType font for labels");
    app.add_option("--frames", frames, "Quit the window after N frames")
        ->check(CLI::PositiveNumber);
    std::vector<std::string> snapshot;
    app.add_option("--snapshot-at", snapshot, "Save the window's frame N as a PNG: N FILE")
        ->expected(2);

    bool reducedMotion = false;
    app.add_flag("--reduced-motion", reducedMotion,
                 "No particles, glows or flashes (the settings switch, for this run)");
    // What --scene takes and where the game keeps its data, worked out only when asked for.
    app.footer([&dataDir] {
        std::string text = "Scenes (--scene):\n";
        for (const auto& [name, what] : game::sceneList())
            text += "  " + name + std::string(name.size() < 13 ? 13 - name.size() : 1, ' ') + what +
                    "\n";
        text += "Data folder (settings and the board file): ";
        text += dataDir.empty() ? defaultDataDir() : dataDir;
        text +=
            "\nIn the window: drag or Left/Right/1-5 to aim, release or Space to throw; F1 for "
            "every key.";
        return text;
    });

    auto* save = app.add_subcommand("save", "Read or write a board file");
    save->require_subcommand(1);
    std::string dumpFile, writeFile;
    auto* dump = save->add_subcommand("dump", "Print a board file as JSON");
    dump->add_option("FILE", dumpFile, "The board file")->required();
    auto* write = save->add_subcommand("write", "Write a board file from JSON on stdin");
    write->add_option("FILE", writeFile, "The board file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (*dump) return saveDump(dumpFile, std::cout, std::cerr);
    if (*write) return saveWrite(writeFile, std::cin, std::cerr);

    std::smatch m;
    if (!std::regex_match(screen, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
        std::cerr << "upmerge: --screen must be WxH, for example 720x1280\n";
        return 2;
    }
    int width = std::stoi(m[1]), height = std::stoi(m[2]);
    if (headless)
        return runHeadless(script, dataDir, seed == 0 ? 1 : seed, scene, width, height,
                           reducedMotion);
    if (!script.empty()) {
        std::cerr << "upmerge: --script needs --headless\n";
        return 2;
    }
    if (!snapshot.empty()) {
        try {
            snapshotFrame = std::stoi(snapshot[0]);
        } catch (const std::exception&) {
            snapshotFrame = -1;
        }
        if (snapshotFrame < 0) {
            std::cerr << "upmerge: --snapshot-at takes a frame number and a file: --snapshot-at 30 "
                         "shot.png\n";
            return 2;
        }
        snapshotPath = snapshot[1];
    }
    frontend::WindowOptions w;
    w.dataDir = dataDir.empty() ? defaultDataDir() : dataDir;
    w.scene = scene.empty() ? game::firstScene() : scene;
    w.seed = seed;
    w.font = font;
    w.frames = frames;
    w.snapshotFrame = snapshotFrame;
    w.snapshotPath = snapshotPath;
    w.reducedMotion = reducedMotion;
    return frontend::runWindow(w);
}
