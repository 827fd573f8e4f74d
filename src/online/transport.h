#pragma once
#include <functional>
#include <string>

namespace online {

struct HttpRequest {
    std::string method;  // "GET", "POST"
    std::string path;    // below the server's address: "/v1/me"
    std::string body;    // JSON, for a POST
    std::string token;   // sent as "Authorization: Bearer …" when not empty; never logged
};

struct HttpResponse {
    int status = 0;  // 0: no answer (no connection, a time-out)
    std::string body;
    std::string error;  // for status 0: what went wrong, for the log
};

// How the games service reaches its server. `send` never blocks the caller: the answer comes
// to `done` later, on whatever thread the transport runs it (the service hands it to the main
// thread). Requests are answered in the order they were sent.
//
// The desktop's is HttplibTransport (a worker thread and cpp-httplib). The browser build plugs
// in its own over emscripten_fetch: the same two members, `done` called from the browser's
// event loop (EMSCRIPTEN_FETCH_LOADTO_MEMORY, the status and body copied out of the
// emscripten_fetch_t before it is closed).
class Transport {
  public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~Transport() = default;
    virtual void send(HttpRequest request, Done done) = 0;
    // The server, as the player's setting names it ("http://127.0.0.1:8080").
    virtual const std::string& server() const = 0;
};

}  // namespace online
