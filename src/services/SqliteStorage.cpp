// SQLite backend: one file in WAL mode, every commit on disk before it is acknowledged (synchronous
// FULL; the writer of grouped writes syncs its log itself, outside the write lock); readers run beside
// the one writer.
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "StorageBackends.h"

namespace gameservices {
namespace {

// SQLite keeps process-wide memory statistics behind one global mutex that every allocation of every
// connection takes: 64 request threads then spend more time queueing on it than reading pages. Nobody
// reads those statistics, so they are off; it takes effect only before SQLite's first use in the process
// (after that SQLite refuses the call and nothing changes).
void TurnOffMemoryStatistics() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// Copies the write-ahead log back into the database on a thread of its own once the log has grown, so
// that no commit, and so no answer, waits for it. Left to itself SQLite does this inside the commit that
// crosses 1000 pages of log: that commit then writes and syncs the database file too, tens of
// milliseconds while every other writer queues behind it. A passive checkpoint never blocks a writer or
// a reader; a log it could not finish is taken up again at the next signal.
class Checkpointer {
public:
    explicit Checkpointer(const std::string& path) : path(path) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        if (thread.joinable()) thread.join();
    }
    // Called from a commit (SQLite's WAL hook): the log now holds pages pages.
    void LogGrew(int pages) {
        if (pages < LOG_PAGES) return;
        {
            std::lock_guard lock(mutex);
            due = true;
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        wake.notify_one();
    }

private:
    static constexpr int LOG_PAGES = 1000;
    void Run() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            std::unique_lock lock(mutex);
            while (!stopping) {
                wake.wait(lock, [&] { return due || stopping; });
                if (stopping) break;
                due = false;
                lock.unlock();
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                lock.lock();
            }
        }
        sqlite3_close(db);
    }
    std::string path;
    std::mutex mutex;
    std::condition_variable wake;
    bool due = false, stopping = false;
    std::thread thread;
};

int OnCommit(void* checkpointer, sqlite3*, const char*, int pages) {
    static_cast<Checkpointer*>(checkpointer)->LogGrew(pages);
    return SQLITE_OK;
}

class SqliteSession : public StorageSession {
public:
    SqliteSession(const std::string& path, const std::vector<std::string>* queries, std::mutex* writeLock,
                  Checkpointer* checkpointer, bool writer = false)
        : path(path), queries(queries), writeLock(writeLock) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StorageError("cannot open the SQLite database " + path + ": " + message +
                                   " (does its folder exist, and may this user write there?)",
                               false);
        }
        sqlite3_busy_timeout(db, 10000);
        try {
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=FULL");
            Execute("PRAGMA foreign_keys=ON");
#if !defined(__EMSCRIPTEN__)
            if (writer) {
                // The writer's commits reach the log without waiting for the disk; CommitLater syncs
                // the log outside the write lock, and no write is acknowledged before that sync.
                Execute("PRAGMA synchronous=NORMAL");
                syncsLater = true;
            }
#endif
            // The writer's pages stay valid from one write to the next (nobody else writes): it keeps
            // more of them, the indexes' upper levels and the busy count rows of a big board.
            if (writer) Execute("PRAGMA cache_size=-65536");
        } catch (const StorageError& error) {
            sqlite3_close(db);
            throw StorageError("cannot use the SQLite database " + path + ": " + error.what() +
                                   " (may this user write its folder?)",
                               false);
        }
        statements.resize(queries->size(), nullptr);
        if (checkpointer)
            sqlite3_wal_hook(db, OnCommit, checkpointer);  // replaces the checkpoint in the commit
    }
    ~SqliteSession() override {
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
        sqlite3_close(db);
        if (logFd >= 0) close(logFd);
    }

    // Writers of this process queue on a mutex rather than on SQLite's busy handler, which polls with
    // growing sleeps and lets a writer starve for a second under load. Other processes on the same file
    // still meet the busy handler.
    void Begin(bool write) override {
        if (write) {
            writeLock->lock();
            holdsWriteLock = true;
        }
        try {
            Execute(write ? "BEGIN IMMEDIATE" : "BEGIN");
        } catch (...) {
            ReleaseWriteLock();
            throw;
        }
    }
    void Commit() override {
        try {
            Execute("COMMIT");
        } catch (...) {
            ReleaseWriteLock();
            throw;
        }
        ReleaseWriteLock();
    }
    std::function<void()> CommitLater() override {
        Commit();
        if (!syncsLater) return {};
        // The commit is in the log file, in the system's cache; syncing the file (any descriptor of it)
        // brings it to the disk. The log lasts as long as this connection does, so it is one file.
        if (logFd < 0) {
            const int fd = open((path + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) throw StorageError("SQLite: cannot open the log " + path + "-wal to sync it", false);
            // The log's own name in its folder, once.
            const std::string folder = std::filesystem::path(path).parent_path().string();
            const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool synced = dir >= 0 && fsync(dir) == 0;
            if (dir >= 0) close(dir);
            if (!synced) {
                close(fd);
                throw StorageError("SQLite: cannot sync the folder of " + path, false);
            }
            logFd = fd;
        }
        const int fd = dup(logFd);  // the sync may outlive this session
        if (fd < 0) throw StorageError("SQLite: cannot sync the log of " + path, false);
        return [fd, log = path + "-wal"] {
            const bool synced = fdatasync(fd) == 0;
            close(fd);
            if (!synced) throw StorageError("SQLite: the log " + log + " did not reach the disk", false);
        };
    }
    void Rollback() override {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        ReleaseWriteLock();
    }

    void Execute(const std::string& sql) override {
        char* error = nullptr;
        int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        if (code != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errstr(code);
            sqlite3_free(error);
            throw StorageError("SQLite: " + message, IsBusy(code));
        }
    }

    SqlRows Query(const std::string& sql) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
            SQLITE_OK)
            throw StorageError(std::string("SQLite: cannot prepare: ") + sqlite3_errmsg(db), false);
        try {
            SqlRows rows = Step(statement);
            sqlite3_finalize(statement);
            return rows;
        } catch (...) {
            sqlite3_finalize(statement);
            throw;
        }
    }

    SqlRows Run(int id, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = Prepared(id);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Parameters are written $1, $2...: SQLite knows them by name, in any order of appearance.
            std::string name = "$" + std::to_string(i + 1);
            int index = sqlite3_bind_parameter_index(statement, name.c_str());
            if (index == 0) continue;
            const SqlValue& value = params[i];
            if (auto* number = std::get_if<std::int64_t>(&value)) {
                sqlite3_bind_int64(statement, index, *number);
            } else if (auto* text = std::get_if<std::string>(&value)) {
                sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                  SQLITE_STATIC);
            } else if (auto* bytes = std::get_if<Bytes>(&value)) {
                sqlite3_bind_blob(statement, index, bytes->bytes.data(),
                                  static_cast<int>(bytes->bytes.size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(statement, index);
            }
        }
        return Step(statement);
    }

private:
    SqlRows Step(sqlite3_stmt* statement) {
        SqlRows result;
        for (;;) {
            int code = sqlite3_step(statement);
            if (code == SQLITE_DONE) break;
            if (code != SQLITE_ROW) {
                std::string message = sqlite3_errmsg(db);
                sqlite3_reset(statement);
                throw StorageError("SQLite: " + message, IsBusy(code));
            }
            int columns = sqlite3_column_count(statement);
            std::vector<std::string> row(columns);
            for (int c = 0; c < columns; ++c) {
                const void* data = sqlite3_column_blob(statement, c);
                int size = sqlite3_column_bytes(statement, c);
                if (data) row[c].assign(static_cast<const char*>(data), size);
            }
            result.rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return result;
    }

    void ReleaseWriteLock() {
        if (holdsWriteLock) writeLock->unlock();
        holdsWriteLock = false;
    }
    static bool IsBusy(int code) {
        return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    }

    sqlite3_stmt* Prepared(int id) {
        sqlite3_stmt*& statement = statements.at(id);
        if (!statement) {
            const std::string& sql = queries->at(id);
            if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                   &statement, nullptr) != SQLITE_OK)
                throw StorageError(std::string("SQLite: cannot prepare: ") + sqlite3_errmsg(db), false);
        }
        return statement;
    }

    sqlite3* db = nullptr;
    std::string path;
    const std::vector<std::string>* queries;
    bool syncsLater = false;  // the writer: synchronous NORMAL, its log synced after CommitLater
    int logFd = -1;
    std::vector<sqlite3_stmt*> statements;
    std::mutex* writeLock;
    bool holdsWriteLock = false;
};

class SqliteStorage : public Storage {
public:
    SqliteStorage(std::string path, std::size_t size) : path(std::move(path)) {
        TurnOffMemoryStatistics();
        poolSize = size;
        // Opening once here reports a bad path at start-up, not at the first call.
        SqliteSession probe(this->path, &queries, &writeLock, Background());
    }
    std::string Kind() const override { return "sqlite"; }
    void SetQueries(std::vector<std::string> list) override { queries = std::move(list); }
    std::string Dialect(const std::string& schema) const override {
        return Replace(schema, "{BLOB}", "BLOB");
    }
    bool GroupsCommits() const override { return true; }
    int CounterShards() const override { return 1; }
    void LockSchema(StorageSession&) override {}  // BEGIN IMMEDIATE already serialises

    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

protected:
    std::unique_ptr<StorageSession> Connect() override {
        return std::make_unique<SqliteSession>(path, &queries, &writeLock, Background());
    }
    std::unique_ptr<StorageSession> ConnectWriter() override {
        return std::make_unique<SqliteSession>(path, &queries, &writeLock, Background(), true);
    }

private:
    // Where there are no threads (a browser page without them), SQLite checkpoints in the commit as usual.
    Checkpointer* Background() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return nullptr;
#else
        return &checkpointer;
#endif
    }
    std::string path;
    std::vector<std::string> queries;
    std::mutex writeLock;
    Checkpointer checkpointer{path};
};

}  // namespace

void BackupSqliteDatabase(const std::string& url, const std::string& toPath) {
    if (url.rfind("sqlite:", 0) != 0)
        throw StorageError("--backup copies SQLite databases; back up PostgreSQL with pg_dump", false);
    const std::string fromPath = url.substr(7);
    sqlite3 *from = nullptr, *to = nullptr;
    auto close = [&] {
        sqlite3_close(from);
        sqlite3_close(to);
    };
    if (sqlite3_open_v2(fromPath.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(from);
        close();
        throw StorageError("cannot open the SQLite database " + fromPath + ": " + message, false);
    }
    if (sqlite3_open_v2(toPath.c_str(), &to,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                        nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(to);
        close();
        throw StorageError("cannot create the backup " + toPath + ": " + message, false);
    }
    sqlite3_busy_timeout(from, 10000);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    int code = SQLITE_OK;
    if (backup) {
        // All pages in one step, inside one read transaction: the copy is the database as of one commit,
        // and in WAL mode the server's writers go on meanwhile (only checkpoints wait for the copy).
        while ((code = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || code == SQLITE_LOCKED)
            sqlite3_sleep(10);
        sqlite3_backup_finish(backup);
    }
    std::string message = sqlite3_errmsg(to);
    close();
    if (!backup || code != SQLITE_DONE)
        throw StorageError("the backup to " + toPath + " failed: " + message, false);
}

std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, std::size_t poolSize) {
    if (path.empty()) throw StorageError("sqlite: needs a file path", false);
    return std::make_unique<SqliteStorage>(path, poolSize);
}

}  // namespace gameservices
