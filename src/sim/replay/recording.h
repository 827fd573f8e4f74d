#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_event_names.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "sim/replay/digest.h"

// A recording is JSON lines: a header (the build, the seed, the first scene, the view, the games
// service's settings, and the data folder as the process found it: its stored keys, and its
// files byte for byte), then, in the order they happened, runs of frames with their step, every
// event from outside with the frame it came after, the wall clock's readings, a state digest
// every `every` frames, and at each end of the process the digest and the full state.
namespace sim::recording {

inline constexpr const char* kMagic = "upmerge-recording";
inline constexpr int kFormat = 1;
// Frames between two digests.
inline constexpr int kDigestEvery = 60;

struct Header {
    std::string version;
    uint64_t seed = 1;
    std::string scene;
    float viewWidth = 720, viewHeight = 1280;
    int every = kDigestEvery;
    // The stored keys, readable (a replay sets them over the files, so an edited header counts).
    std::map<std::string, engine::PrefValue> prefs;
    // The data folder's files by name: the settings database with its journal, the board file.
    std::map<std::string, std::vector<uint8_t>> files;
    // Our own games service's settings; none when another service was in use.
    struct Games {
        bool signInSucceeds = true;
        std::string player;
    };
    std::optional<Games> games;
    // How the simulated ad network's next ad ends ("reward", …); none without that network.
    std::optional<std::string> ads;
    bool reducedMotion = false;  // asked for on the command line
};

// The data folder's files a recording keeps.
inline constexpr const char* kDataFiles[] = {"prefs.sqlite3", "prefs.sqlite3-wal", "player.bin"};

// One line after the header.
struct Line {
    enum class Kind { Frames, Input, App, Driver, Clock, Digest, Stop, Start } kind;
    uint64_t frame = 0;  // frames run before it (Frames: before the first of its frames)
    // Frames
    uint64_t count = 0;
    float dt = 0;
    // Input, App, Driver, Start: the event as written (Start: the scene in "start")
    nlohmann::json event;
    engine::InputEvent input{};    // Input: the event
    engine::AppEvent app{};        // App: the event
    std::optional<uint64_t> seed;  // Start: the new process's seed, when it has its own
    // Clock: the wall clock's reading, in seconds since 1970
    int64_t clock = 0;
    // Digest, Stop
    StateDigest digest;
    nlohmann::json state;  // Stop: the full state summary
};

// The frames a recording may ask for in all: some 19 days of play at 60 a second, and still a
// replay that ends within the hour. A line past it is refused, not played for days.
inline constexpr uint64_t kMaxFrames = 100'000'000;
// A file of the data folder as a recording keeps it, at most: far more than the settings
// database and the board file ever hold.
inline constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

struct Recording {
    Header header;
    std::vector<Line> lines;
    // Set when the last line was cut short (the disk filled, or the game was killed while
    // writing it): the recording was read up to the line before.
    std::string note;
};

// Reads a whole recording. False with a one-line reason naming the line when it is not one. A
// last line without its end of line that does not read is taken as cut short and left out.
bool read(std::istream& in, Recording& out, std::string& error);

// The header line, its keys in reading order.
nlohmann::ordered_json headerJson(const Header& h);
// The driver's commands that change the game other than through its input: a replay repeats
// them where they came.
bool isRecordedCommand(const std::string& name);

std::string toHex(const std::vector<uint8_t>& bytes);
bool fromHex(const std::string& text, std::vector<uint8_t>& bytes);

}  // namespace sim::recording
