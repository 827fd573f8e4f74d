/*
 * Decides at start-up whether the runtime gets the online games service. The server given on the
 * command line is merged with the remembered one and saved, and only when one results is the
 * transport opened and the service built, given its recording and handed to the runtime.
 */
#include "online/install.h"

#include <iostream>

#include "engine/runtime.h"
#include "online/http_module.h"
#include "online/online_games_service.h"

namespace online {

std::string checkServerSetting(const std::string& server) {
    if (server.empty() || server == "local") return "";
    // `rfind` from position 0 can match only at the start, so this is a prefix test.
    if (server.rfind("http://", 0) == 0 || server.rfind("https://", 0) == 0) return "";
    return "--games-server takes an address (http://HOST:PORT or https://HOST) or \"local\"";
}

void install(engine::Runtime& rt, const Setup& setup, std::string& note) {
    std::string error;
    OnlineSettings settings = OnlineSettings::load(rt.data(), error);
    if (!error.empty()) note = error;
    if (!setup.server.empty() && setup.server != settings.server) {
        // "local" is stored as an empty server, which later starts read as none.
        settings.server = setup.server == "local" ? "" : setup.server;
        if (!settings.save(rt.data(), error)) {
            note = "cannot keep the games server setting: " + error;
            return;
        }
    }
    if (settings.server.empty()) return;
    std::unique_ptr<Transport> transport = openHttpTransport(settings.server, error);
    if (!transport) {
        note = error + "; the games service stays on this computer";
        return;
    }
    OnlineOptions options{setup.player, setup.version, setup.clock};
    auto service =
        std::make_unique<OnlineGamesService>(rt, std::move(transport), settings, options);
    std::string resumed;
    service->recording().resume(rt.data(), resumed);
    if (!resumed.empty()) std::cerr << "upmerge: " << resumed << "\n";
    // The recording lives inside the service, so it is attached before ownership moves to the
    // runtime.
    service->recording().attach(rt);
    note = "the games service is the server " + settings.server;
    rt.setGamesService(std::move(service));
}

}  // namespace online
