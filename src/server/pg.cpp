/*
 * Wraps libpq so that results and connections free themselves and a broken connection is replaced
 * at the next use. Statements go through Connection::exec, which opens the connection on demand
 * and retries once on a new one. Transaction turns that retry off for what follows BEGIN, because
 * a new session would know nothing of the earlier statements.
 */
#include "server/pg.h"

#include <poll.h>

#include <cstdlib>

namespace server::pg {

bool Result::ok() const {
    if (!r_) return false;
    const ExecStatusType s = PQresultStatus(r_.get());
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

std::string Result::sqlState() const {
    if (!r_) return "";
    const char* s = PQresultErrorField(r_.get(), PG_DIAG_SQLSTATE);
    return s ? s : "";
}

std::string Result::error() const {
    if (!r_) return "no connection to the database";
    const char* m = PQresultErrorMessage(r_.get());
    std::string text = m ? m : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Needs a result that is ok and has that row. NULL comes from libpq as empty text and reads as 0,
// so call isNull first where the difference matters.
long long Result::integer(int row, int col) const {
    return std::strtoll(PQgetvalue(r_.get(), row, col), nullptr, 10);
}

Connection::Connection(std::string url) : url_(std::move(url)) {}

bool Connection::isOpen() const {
    return conn_ && PQstatus(conn_.get()) == CONNECTION_OK;
}

bool Connection::open() {
    if (isOpen()) return true;
    conn_.reset(PQconnectdb(url_.c_str()));
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
        error_ = PQerrorMessage(conn_.get());
        while (!error_.empty() && error_.back() == '\n') error_.pop_back();
        // The reason is copied first, since the message belongs to the connection freed here.
        conn_.reset();
        return false;
    }
    // Notices (a table that already exists) are no news to the server's log.
    PQsetNoticeProcessor(
        conn_.get(), [](void*, const char*) {}, nullptr);
    error_.clear();
    return true;
}

Result Connection::exec(const std::string& sql, const std::vector<Param>& params,
                        bool inTransaction) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open()) return Result();
        // Pointers into `params`, which outlives the call; a missing value becomes a null pointer,
        // libpq's form of SQL NULL.
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const Param& p : params) values.push_back(p ? p->c_str() : nullptr);
        // Without parameters the simple protocol runs it, which takes several statements (a
        // migration); with them each value travels apart from the text.
        Result r(params.empty()
                     ? PQexec(conn_.get(), sql.c_str())
                     : PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(values.size()),
                                    nullptr, values.data(), nullptr, nullptr, 0));
        // A statement that failed on a live connection, such as a syntax error, would fail again,
        // so only a lost connection leads to the second attempt.
        if (r.ok() || PQstatus(conn_.get()) == CONNECTION_OK || inTransaction) {
            if (!r.ok()) error_ = r.error();
            return r;
        }
        // The connection broke under the statement: once more on a new one.
        conn_.reset();
    }
    return Result();
}

bool Connection::waitNotification(int ms) {
    if (!open()) return false;
    PGconn* c = conn_.get();
    auto take = [&] {
        bool any = false;
        while (PGnotify* n = PQnotifies(c)) {
            PQfreemem(n);
            any = true;
        }
        return any;
    };
    // Notifications may have been read in with an earlier query's answer. The socket shows nothing
    // of those, so polling first could wait the full time for news already here.
    if (take()) return true;
    pollfd fd{PQsocket(c), POLLIN, 0};
    if (poll(&fd, 1, ms) <= 0) return false;
    if (!PQconsumeInput(c)) {
        // LISTEN belongs to the session, so after a reopening the caller has to issue it again.
        conn_.reset();
        return false;
    }
    return take();
}

Transaction::Transaction(Connection& c) : c_(c) {
    // May be retried on a new connection, as nothing has run in the transaction yet.
    begun_ = c_.exec("BEGIN").ok();
}

Transaction::~Transaction() {
    if (begun_ && !done_) c_.exec("ROLLBACK", {}, true);
}

bool Transaction::commit() {
    if (!begun_ || done_) return false;
    done_ = true;
    Result r = c_.exec("COMMIT", {}, true);
    // PostgreSQL answers the COMMIT of a failed transaction with success and the tag ROLLBACK, so
    // ok() alone would report lost work as saved.
    return r.ok() && r.status() == "COMMIT";
}

}  // namespace server::pg
