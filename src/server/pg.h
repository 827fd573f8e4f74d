#pragma once
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server::pg {

// A query's answer: rows of text values (NULL as no value), or why it failed.
class Result {
  public:
    Result() = default;
    explicit Result(PGresult* r) : r_(r, PQclear) {}

    // The command ran (a query returned its rows, or a statement did its work).
    bool ok() const;
    // The server's SQLSTATE ("23505": a unique key taken), empty when there is none.
    std::string sqlState() const;
    std::string error() const;
    // The command's tag ("COMMIT", or "ROLLBACK" for a commit of a failed transaction).
    std::string status() const { return r_ ? PQcmdStatus(r_.get()) : ""; }
    int rows() const { return r_ ? PQntuples(r_.get()) : 0; }
    bool isNull(int row, int col) const { return PQgetisnull(r_.get(), row, col) != 0; }
    std::string text(int row, int col) const { return PQgetvalue(r_.get(), row, col); }
    long long integer(int row, int col) const;

  private:
    std::shared_ptr<PGresult> r_;
};

// One value of a parameterised query; no value is SQL NULL. Every value goes to the server apart
// from the statement's text, so no input is ever part of SQL.
using Param = std::optional<std::string>;

// One connection to PostgreSQL, by a libpq URL or key=value string. A connection that broke (the
// database restarted) is opened again by the next query that finds it so, once.
class Connection {
  public:
    explicit Connection(std::string url);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection if it is not open; false with the reason in `error()`.
    bool open();
    bool isOpen() const;
    // Runs one statement with its parameters. A connection found broken is opened again and
    // the statement tried once more, unless `inTransaction` (a transaction does not survive it).
    Result exec(const std::string& sql, const std::vector<Param>& params = {},
                bool inTransaction = false);
    // Hands out notifications of LISTEN channels received so far; waits up to `ms` for one.
    bool waitNotification(int ms);
    const std::string& error() const { return error_; }
    PGconn* raw() { return conn_.get(); }

  private:
    std::string url_;
    std::unique_ptr<PGconn, void (*)(PGconn*)> conn_{nullptr, PQfinish};
    std::string error_;
};

// BEGIN … COMMIT on a connection; rolled back when it goes out of scope uncommitted.
class Transaction {
  public:
    explicit Transaction(Connection& c);
    ~Transaction();
    bool begun() const { return begun_; }
    Result exec(const std::string& sql, const std::vector<Param>& params = {}) {
        return c_.exec(sql, params, true);
    }
    bool commit();

  private:
    Connection& c_;
    bool begun_ = false, done_ = false;
};

}  // namespace server::pg
