#pragma once
#include <memory>
#include <string>

#include "online/transport.h"

namespace online {

// The desktop's HTTP transport is a module of its own (cpp-httplib, and OpenSSL with it), opened
// the first time a games server is set: a game that plays offline never maps those libraries,
// which are a good part of what a window holds in memory. It is looked for next to the program
// (a build folder), then in ../lib/upmerge (an install).
inline constexpr const char* kHttpModuleName = "upmerge_http.so";
inline constexpr const char* kHttpModuleEntry = "upmerge_http_transport";

// The transport to `server`, or null with `error` saying why it could not be had.
std::unique_ptr<Transport> openHttpTransport(const std::string& server, std::string& error);

}  // namespace online
