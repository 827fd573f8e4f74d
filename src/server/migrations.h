#pragma once
#include <string>
#include <vector>

namespace server {

namespace pg {
class Connection;
}

// One step of the database's schema, applied once, in order of its version.
struct Migration {
    int version;
    const char* name;
    const char* sql;
};

// The schema, every version of it in order. A new version is added at the end; one that was
// released is never edited, since databases out there have applied it.
const std::vector<Migration>& migrations();

// Brings the database up to the newest version: the versions it has not applied run in order,
// each in a transaction of its own with its row in schema_migrations. Several servers starting
// at once on one database take turns (an advisory lock). False with `error` when a step fails
// or the database knows a version newer than this build.
bool migrate(pg::Connection& db, std::string& error, int* applied = nullptr);

}  // namespace server
