#pragma once
#include <set>
#include <string>

#include "server/verify.h"

namespace httplib {
class Server;
}

namespace server {

class ConnectionPool;

struct ApiOptions {
    std::set<std::string> leaderboards;  // the ids a report may name
    Caps caps;                           // the largest recording a report may carry
    // Requests a minute an address, and a token, may make; 0: no limit.
    long long perAddress = 6000, perToken = 600;
    long long maxQueuedPerPlayer = 8;  // reports of one player waiting for verification
    // Behind a reverse proxy: the client's address is the last one the proxy added to
    // X-Forwarded-For, not the connection's (the proxy's own).
    bool forwardedFor = false;
    int topRows = 10;    // the view's best scores
    int aroundRows = 2;  // the player's neighbours on either side
    bool quiet = false;
};

// The HTTP/JSON API on `server`, every handler on `pool`. No state of its own: everything it
// knows is in the database, so any number of these serve one database.
void addRoutes(httplib::Server& server, ConnectionPool& pool, const ApiOptions& options);

}  // namespace server
