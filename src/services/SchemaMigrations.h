// SchemaMigrations keeps the services' schema in step with the code. The database records each version
// it has been moved to in the table schema_version; on start-up every migration newer than the
// database's version runs in order, in one transaction under the schema lock, so several servers
// starting together on one PostgreSQL migrate it once. A database from an older release opens under a
// newer one; a database newer than the code is refused, naming both versions, and left untouched.
//
// Migrations are never edited once released: a change to the schema is a new migration at the end of
// the list (SchemaMigrations.cpp), written for both engines ({BLOB} is BLOB / BYTEA) or as code when
// the engines need different statements.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gameservices/Storage.h"

namespace gameservices {

struct Migration {
    int version = 0;          // 1, 2, 3 ... without gaps
    std::string description;  // recorded beside the version
    // Runs inside the migration's transaction; a throw rolls the whole start-up migration back.
    std::function<void(Storage& storage, StorageSession& session)> apply;
};

class SchemaMigrations {
public:
    // The migrations of this build, oldest first.
    static const std::vector<Migration>& All();
    // The version this build's schema is at.
    static int Latest();
    // Moves the database to Latest() and answers the version it was at before: 0 when it had no
    // version table (a new database, or one of the first release, whose tables migration 1 then finds
    // in place). Throws StorageError when the database is newer than this build or a migration fails
    // (nothing is then changed).
    static int MigrateToLatest(Storage& storage);
    // The database's recorded version (0 when it has none).
    static int CurrentVersion(StorageSession& session);
};

}  // namespace gameservices
