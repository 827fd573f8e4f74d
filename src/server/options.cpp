/*
 * Reads the command line into ServerOptions, and builds the command line a server hands to the
 * verifiers it starts. Options bind directly to fields of `out`, so the values there before
 * parsing are the defaults shown in the help. Once parsing succeeds, the settings that both the
 * API and the verifier need are copied from one to the other. verifierArguments is the reverse
 * path: the names it writes must stay options of the `verify` subcommand here.
 */
#include "server/options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#ifndef UPMERGE_LEADERBOARD_ID
// Used only when the build does not define the id itself.
#define UPMERGE_LEADERBOARD_ID "upmerge.best_score"
#endif

namespace server {

int parseServerOptions(int argc, char** argv, const std::string& version, ServerOptions& out) {
    CLI::App app{"upmerge-server: the online leaderboard, every score proven by its replay"};
    app.set_version_flag("--version", "upmerge-server " + version);
    // Read before parsing, so --database on the command line overrides the environment.
    if (const char* env = std::getenv("UPMERGE_DATABASE")) out.database = env;
    // The default board; ids given with --leaderboard replace it, they are not added to it.
    std::vector<std::string> boards = {UPMERGE_LEADERBOARD_ID};
    Caps& caps = out.verifier.caps;
    // Registered on the program and again on `verify`, bound to the same variables, so these
    // options work before or after the subcommand's name. An option added to only one of them is
    // unknown to the other.
    auto common = [&](CLI::App& a) {
        a.add_option("--database", out.database,
                     "PostgreSQL, as a libpq URL (postgresql://user@host:port/db); default: "
                     "$UPMERGE_DATABASE, else libpq's own defaults");
        a.add_option("--max-frames", caps.maxFrames, "Longest recording verified, in frames")
            ->capture_default_str();
        a.add_option("--max-seconds", caps.maxSeconds, "Longest replay, in seconds")
            ->capture_default_str();
        a.add_option("--max-bytes", caps.maxBytes, "Largest recording, in bytes")
            ->capture_default_str();
        a.add_flag("--quiet", out.api.quiet, "No line a request or a verdict");
    };
    common(app);
    app.add_option("--listen", out.listen, "HOST:PORT to serve on (port 0: any free one)")
        ->capture_default_str();
    // A value outside the range makes parse() throw, so it ends in the catch below like an unknown
    // option.
    app.add_option("--verifiers", out.verifiers,
                   "Verifier processes to start (0: none here; run `upmerge-server verify` "
                   "elsewhere)")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    app.add_option("--threads", out.threads,
                   "HTTP threads: the connections served at once (a kept-alive one holds one)")
        ->capture_default_str()
        ->check(CLI::Range(1, 4096));
    app.add_option("--db-connections", out.connections,
                   "Database connections the HTTP threads share")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    app.add_option("--leaderboard", boards, "A leaderboard id reports may name (repeatable)")
        ->capture_default_str();
    app.add_option("--rate-address", out.api.perAddress,
                   "Requests a minute from one address (0: no limit)")
        ->capture_default_str();
    app.add_option("--rate-token", out.api.perToken,
                   "Requests a minute with one token (0: no limit)")
        ->capture_default_str();
    app.add_option("--max-queued", out.api.maxQueuedPerPlayer,
                   "Reports of one player that may wait for verification")
        ->capture_default_str();
    app.add_flag("--forwarded-for", out.api.forwardedFor,
                 "Behind a reverse proxy: rate-limit by the address it adds to X-Forwarded-For");
    app.add_option("--wait-database", out.waitDatabase, "Seconds to wait at start for the database")
        ->capture_default_str();
    auto* verify = app.add_subcommand(
        "verify", "Run one verifier on the database's queue, no HTTP (any number, anywhere)");
    common(*verify);
    verify->add_option("--child-of", out.parent, "End with this process (the server's own)");
    verify
        ->add_option("--max-attempts", out.verifier.maxAttempts,
                     "Tries before a submission whose verifier died is refused")
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as exceptions too. exit() prints the text or the error
        // and returns the code, 0 for those two, so -1 stays free to mean "go on".
        return app.exit(e);
    }
    out.verifyOnly = verify->parsed();
    // A set, so an id given twice counts once.
    out.api.leaderboards = {boards.begin(), boards.end()};
    // The options wrote the limits into the verifier's copy. The API gets the same ones here, so
    // it does not let in a recording by other limits than the verifier's.
    out.api.caps = caps;
    out.verifier.database = out.database;
    out.verifier.version = version;
    out.verifier.quiet = out.api.quiet;
    return -1;
}

// The first element is the program's name, argv[0] by convention, which the parser skips. The
// limits are passed on in full because the child parses from its own defaults and would otherwise
// judge by those.
std::vector<std::string> verifierArguments(const ServerOptions& o, int parent) {
    const Caps& c = o.verifier.caps;
    std::vector<std::string> args = {"upmerge-server", "verify",
                                     "--database",     o.database,
                                     "--child-of",     std::to_string(parent),
                                     "--max-frames",   std::to_string(c.maxFrames),
                                     "--max-seconds",  std::to_string(c.maxSeconds),
                                     "--max-bytes",    std::to_string(c.maxBytes),
                                     "--max-attempts", std::to_string(o.verifier.maxAttempts)};
    // A flag takes no value, so it is present or left out.
    if (o.api.quiet) args.push_back("--quiet");
    return args;
}

}  // namespace server
