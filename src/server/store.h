#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/pg.h"

namespace server {

// Connections handed to one request at a time: the server's threads share them, and a
// connection that broke is opened again by its next query.
class ConnectionPool {
  public:
    ConnectionPool(std::string url, int size);
    class Lease {
      public:
        Lease(ConnectionPool& pool, pg::Connection* c) : pool_(pool), c_(c) {}
        ~Lease() { pool_.giveBack(c_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pg::Connection& operator*() { return *c_; }
        pg::Connection* operator->() { return c_; }

      private:
        ConnectionPool& pool_;
        pg::Connection* c_;
    };
    Lease take();

  private:
    void giveBack(pg::Connection* c);
    std::vector<std::unique_ptr<pg::Connection>> all_;
    std::vector<pg::Connection*> free_;
    std::mutex mutex_;
    std::condition_variable freed_;
};

struct Player {
    long long id = 0;
    std::string name;
};

struct BoardRow {
    long long rank = 0;
    long long player = 0;
    std::string name;
    long long score = 0;
    std::string achieved;  // ISO 8601, UTC
};

struct Submission {
    long long id = 0;
    long long player = 0;
    std::string leaderboard, state, reason;
    long long score = 0;
};

// Why a store call did not do its work: the database is unreachable, or refused the statement.
struct StoreError {
    std::string message;
};

// The server's reads and writes, each a parameterised statement or a short transaction.
namespace store {

// A new player under a checked name. Empty optional and `taken` set when the name's look-alike
// key is someone else's.
std::optional<Player> createPlayer(pg::Connection& db, const std::string& tokenHash,
                                   const std::string& name, const std::string& nameKey, bool& taken,
                                   StoreError& error);
std::optional<Player> playerByToken(pg::Connection& db, const std::string& tokenHash,
                                    StoreError& error);
// Queues a report for verification; the same recording from the same player again is the same
// submission (`duplicate` set), counted once.
std::optional<Submission> submit(pg::Connection& db, long long player,
                                 const std::string& leaderboard, long long score,
                                 const std::string& recording, bool& duplicate, StoreError& error);
std::optional<Submission> submission(pg::Connection& db, long long id, StoreError& error);
// How many of a player's reports wait for verification.
std::optional<long long> queuedOf(pg::Connection& db, long long player, StoreError& error);
// The best `count` of a leaderboard, ranked.
std::optional<std::vector<BoardRow>> top(pg::Connection& db, const std::string& leaderboard,
                                         int count, StoreError& error);
// A player's own row and up to `span` rows either side; empty when the player has no score.
std::optional<std::vector<BoardRow>> around(pg::Connection& db, const std::string& leaderboard,
                                            long long player, int span, StoreError& error);
// Counts one request of `key` this minute and says how many it made.
std::optional<long long> countRequest(pg::Connection& db, const std::string& key, long long minute,
                                      StoreError& error);

}  // namespace store

}  // namespace server
