#pragma once
#include <string>
#include <vector>

#include "server/api.h"
#include "server/verifier.h"

namespace server {

// What `upmerge-server` was asked to do.
struct ServerOptions {
    bool verifyOnly = false;  // `upmerge-server verify`: one verifier, no HTTP
    std::string database;     // a libpq URL; empty: libpq's defaults (PGHOST, PGPORT …)
    std::string listen = "127.0.0.1:8080";
    int verifiers = 2;  // verifier processes this server starts
    // HTTP threads: one a connection being served (a kept-alive connection holds its thread).
    int threads = 64;
    int connections = 16;      // database connections the threads share
    double waitDatabase = 10;  // seconds to wait at start for the database to answer
    int parent = 0;            // a verifier started by a server: it ends with that process
    ApiOptions api;
    VerifierOptions verifier;
};

// Parses the command line. -1: go on with `out`; else the exit code, help or error printed.
int parseServerOptions(int argc, char** argv, const std::string& version, ServerOptions& out);

// The arguments that start a verifier with these options, as a child of `parent`.
std::vector<std::string> verifierArguments(const ServerOptions& o, int parent);

}  // namespace server
