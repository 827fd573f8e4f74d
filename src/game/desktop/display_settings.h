#pragma once

namespace engine {
class Runtime;
class Object;
}  // namespace engine

// The two display switches of the settings panel, reduced motion and fullscreen. They live in
// the runtime's presentation (what the frontends read when they draw) and in the settings store;
// the game's rules never read them.
namespace display_settings {

// At the start of a process: both switches as stored, reduced motion also when the command line
// asked for it.
void load(engine::Runtime& rt);
void toggleReducedMotion(engine::Runtime& rt);
void toggleFullscreen(engine::Runtime& rt);
// The window went fullscreen or back by itself (F11, the window manager): the store follows.
void keepStored(engine::Runtime& rt);

}  // namespace display_settings
