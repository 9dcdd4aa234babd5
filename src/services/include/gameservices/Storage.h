// Storage is where the game services keep their data: a SQL database reached through sessions. The
// services hold one schema and one set of queries (ServiceStore); a backend only carries them to its
// engine. Two backends exist: SQLite (one file; WAL journal synced at each commit, so a committed
// write survives a crash of the process or of the machine) and PostgreSQL 15 (libpq; for many servers on one
// replicated database). A database is named by a URL:
//   sqlite:PATH                       a SQLite file, created when missing
//   postgresql://... or postgres://...  a libpq connection URI; "postgresql:KEY=VALUE ..." a libpq
//                                       keyword string
// Queries write their parameters as $1, $2, ...; both engines take them as they stand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace gameservices {

// A byte string bound as a BLOB / BYTEA rather than as text.
struct Bytes {
    std::string bytes;
};

using SqlValue = std::variant<std::monostate, std::int64_t, std::string, Bytes>;

// The rows of one statement, values as text (integers in decimal, bytes as they are, NULL as empty).
struct SqlRows {
    std::vector<std::vector<std::string>> rows;
    bool Empty() const { return rows.empty(); }
    std::int64_t Int(std::size_t row, std::size_t column) const;
};

// Thrown by a backend when the engine fails. retry says that running the whole transaction again may
// succeed (a deadlock, a serialisation failure, a busy database); the message never holds parameters.
class StorageError : public std::runtime_error {
public:
    StorageError(const std::string& message, bool retry);
    bool retry;
};

// One connection, used by one thread at a time. Statements are prepared once per connection and
// known by the caller's number (the index into the query table the caller gives at Prepare time).
class StorageSession {
public:
    virtual ~StorageSession() = default;
    // Begins a transaction; write = true takes the write lock at once (SQLite: BEGIN IMMEDIATE) so two
    // writers never deadlock on an upgrade.
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    // Commits, and answers what makes the commit durable where the backend leaves that for later, so
    // that the next transaction need not wait for the disk (nothing when the commit already was).
    virtual std::function<void()> CommitLater() {
        Commit();
        return {};
    }
    virtual void Rollback() = 0;  // never throws
    // Runs statement number id of the query table with its parameters (prepared on first use).
    virtual SqlRows Run(int id, const std::vector<SqlValue>& params) = 0;
    // Runs plain SQL with no parameters (the schema, its migrations); several statements may follow
    // each other.
    virtual void Execute(const std::string& sql) = 0;
    // Runs one plain statement with no parameters and answers its rows (the schema's version).
    virtual SqlRows Query(const std::string& sql) = 0;
};

// How a pool's sessions are used at one moment.
struct PoolUse {
    std::size_t size = 0;     // most sessions it opens
    std::size_t open = 0;     // open now
    std::size_t leased = 0;   // in use now
    std::uint64_t waits = 0;  // leases that waited for a session, since start
};

// A pool of sessions on one database. Thread-safe.
class Storage {
public:
    Storage();
    virtual ~Storage() = default;
    // "sqlite" or "postgresql".
    virtual std::string Kind() const = 0;
    // Sets the query table every session prepares from; called once, before any session is leased.
    virtual void SetQueries(std::vector<std::string> queries) = 0;
    // The schema text with the engine's spellings filled in ("{BLOB}": BLOB / BYTEA).
    virtual std::string Dialect(const std::string& schema) const = 0;
    // How many rows a leaderboard count may be spread over at most: 1 where writers are serialised
    // anyway (SQLite), more where concurrent writers lock rows (PostgreSQL).
    virtual int CounterShards() const = 0;
    // Whether concurrent writes should share one transaction (group commit): true where the engine runs
    // one writer at a time and each commit waits for the disk (SQLite).
    virtual bool GroupsCommits() const = 0;
    // Serialises schema creation between servers starting together (PostgreSQL: an advisory lock).
    virtual void LockSchema(StorageSession& session) = 0;

    // A leased session, returned to the pool when the lease ends.
    class Lease {
    public:
        Lease(Storage& storage, std::unique_ptr<StorageSession> session, bool writer = false);
        Lease(Lease&&) = default;
        ~Lease();
        StorageSession* operator->() { return session.get(); }
        StorageSession& operator*() { return *session; }
        void Discard() { broken = true; }  // a session that failed at the engine is not reused

    private:
        Storage* storage;
        std::unique_ptr<StorageSession> session;
        bool broken = false;
        bool writer = false;
    };
    Lease Acquire();
    // The one session that grouped writes (GroupsCommits) go through, kept apart from the pool (one
    // connection beyond its size). No other session of the process writes, so the pages this one has
    // read stay valid from one batch to the next. One lease at a time: a second caller waits.
    Lease AcquireWriter();
    PoolUse Use() const;

protected:
    virtual std::unique_ptr<StorageSession> Connect() = 0;
    virtual std::unique_ptr<StorageSession> ConnectWriter() { return Connect(); }
    std::size_t poolSize = 8;

private:
    void Release(std::unique_ptr<StorageSession> session, bool broken, bool writer);
    struct Pool;
    std::shared_ptr<Pool> pool;
};

// Opens the database the URL names (see above); throws StorageError when it cannot. poolSize bounds the
// connections kept open.
std::unique_ptr<Storage> OpenStorage(const std::string& url, std::size_t poolSize = 8);

// Copies the SQLite database of url ("sqlite:PATH") into the new file toPath while servers go on
// reading and writing it (SQLite's online backup: a consistent copy as of one commit). Throws
// StorageError naming the file at fault; a PostgreSQL database is backed up with pg_dump instead.
void BackupSqliteDatabase(const std::string& url, const std::string& toPath);

}  // namespace gameservices
