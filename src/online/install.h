#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace online {

struct Setup {
    // --games-server: a server's address to use (and remember); "local" to forget the one
    // remembered; empty: as remembered.
    std::string server;
    std::string player;
    std::string version;
    std::function<int64_t()> clock;
};

// Checks what --games-server takes: "local", or an http:// or https:// address. Empty when fine,
// else the message.
std::string checkServerSetting(const std::string& server);

// Puts the online games service in place of the local stand-in when a server is set, now or in
// the data folder's setting, with its recording beside the observer the runtime has (a --record
// file): call it once that one is attached and before the runtime starts. Does nothing without
// a server: the local stand-in stays. Says on `note` what it did, or why it could not.
void install(engine::Runtime& rt, const Setup& setup, std::string& note);

}  // namespace online
