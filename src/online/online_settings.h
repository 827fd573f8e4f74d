#pragma once
#include <string>

#include "engine/storage.h"

namespace online {

// The online games service's setting and account, in the data folder's "online.json", readable
// by its owner only. Not in the settings database: a recording (a bug report, a report's proof)
// carries that database byte for byte, and the token must never leave the machine but to its
// server.
struct OnlineSettings {
    std::string server;  // empty: the local stand-in
    std::string token;   // the account's secret, once the first sign-in made it
    std::string name;    // the display name the server knows
    long long player = 0;
    std::string tokenServer;  // the server that issued the token: another one needs another

    static constexpr const char* kFile = "online.json";
    // What the folder holds; defaults when there is no file or it cannot be read (said in
    // `error`).
    static OnlineSettings load(const engine::DataFolder& folder, std::string& error);
    // Replaces the file atomically, owner-only. False with `error` when it cannot.
    bool save(const engine::DataFolder& folder, std::string& error) const;
};

}  // namespace online
