#include "SchemaMigrations.h"

#include <chrono>

namespace gameservices {
namespace {

// Version 1: the schema of the first release (databases made before the version table hold it).
const char* FIRST_SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  token_hash {BLOB} NOT NULL,
  display_name TEXT NOT NULL,
  created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS scores (
  board TEXT NOT NULL,
  player TEXT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  sort_key BIGINT NOT NULL,
  achieved_ms BIGINT NOT NULL,
  PRIMARY KEY (board, player));
CREATE INDEX IF NOT EXISTS scores_order ON scores (board, sort_key, achieved_ms, player);
CREATE TABLE IF NOT EXISTS score_counts (
  board TEXT NOT NULL,
  level INTEGER NOT NULL,
  bucket BIGINT NOT NULL,
  shard INTEGER NOT NULL,
  n BIGINT NOT NULL,
  PRIMARY KEY (board, level, bucket, shard));
CREATE TABLE IF NOT EXISTS slots (
  player TEXT NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  version BIGINT NOT NULL,
  saved_ms BIGINT NOT NULL,
  description TEXT NOT NULL,
  played_ms BIGINT NOT NULL,
  data {BLOB} NOT NULL,
  PRIMARY KEY (player, name));
CREATE TABLE IF NOT EXISTS events (
  player TEXT NOT NULL,
  name TEXT NOT NULL,
  day TEXT NOT NULL,
  value BIGINT NOT NULL,
  event_ms BIGINT NOT NULL,
  received_ms BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS events_day ON events (day, name);
CREATE TABLE IF NOT EXISTS crash_reports (
  player TEXT NOT NULL,
  day TEXT NOT NULL,
  received_ms BIGINT NOT NULL,
  fatal INTEGER NOT NULL,
  message TEXT NOT NULL,
  stack TEXT NOT NULL,
  custom_keys TEXT NOT NULL);
)SQL";
const char* VERSION_TABLE = R"SQL(
CREATE TABLE IF NOT EXISTS schema_version (
  version INTEGER PRIMARY KEY,
  description TEXT NOT NULL,
  applied_ms BIGINT NOT NULL);
)SQL";

Migration Sql(int version, std::string description, std::string sql) {
    return {version, std::move(description),
            [sql](Storage& storage, StorageSession& session) { session.Execute(storage.Dialect(sql)); }};
}

// Version 3: the bucket counts in sixteens (bucket = key >> 0, 4, 8, ...) rather than sixty-fours, so a
// rank sums at most 15 buckets a level instead of 63; counted again from the scores. Every level a board
// of any bounds may use is counted: the levels above a board's top are a row each and never read.
void CountInSixteens(Storage& storage, StorageSession& session) {
    // Counting every score is a job for a table scan, which the services' own sessions leave aside.
    if (storage.Kind() == "postgresql") session.Execute("SET LOCAL enable_seqscan = on");
    session.Execute("DELETE FROM score_counts");
    for (int shift = 0; shift < 63; shift += 4) {
        const std::string level = std::to_string(shift);
        session.Execute("INSERT INTO score_counts (board, level, bucket, shard, n) SELECT board, " + level +
                        ", sort_key >> " + level + ", 0, COUNT(*) FROM scores GROUP BY board, sort_key >> " +
                        level);
    }
}

// Version 4: the replays behind the scores. A score arrives with its game's replay and waits here, pending,
// until a verifier of its game version reproduces it; a refused one stays for the operator. Verifiers claim
// rows for a while (claimed_until_ms); one that dies lets the claim run out and another takes the row.
void KeepReplays(Storage& storage, StorageSession& session) {
    const std::string id = storage.Kind() == "postgresql" ? "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"
                                                          : "INTEGER PRIMARY KEY";
    session.Execute(storage.Dialect("CREATE TABLE replays (id " + id + R"SQL(,
  board TEXT NOT NULL,
  player TEXT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  end_cause INTEGER NOT NULL,
  game_version TEXT NOT NULL,
  state TEXT NOT NULL,
  data {BLOB} NOT NULL,
  submitted_ms BIGINT NOT NULL,
  claimed_by TEXT NOT NULL DEFAULT '',
  claimed_until_ms BIGINT NOT NULL DEFAULT 0,
  attempts INTEGER NOT NULL DEFAULT 0,
  finished_ms BIGINT NOT NULL DEFAULT 0,
  verdict TEXT NOT NULL DEFAULT '');
CREATE INDEX replays_queue ON replays (state, game_version, id);
CREATE INDEX replays_player ON replays (player, board, state, id);
)SQL"));
}

std::vector<Migration> BuildList() {
    return {
        // Creates what is missing, so a database of the first release (all of it there, no version
        // table yet) passes through it unchanged.
        Sql(1, "players, scores and their bucket counts, slots, events, crash reports", FIRST_SCHEMA),
        // Rate-limit buckets every server sees. On PostgreSQL unlogged: a crash forgets them, which
        // only refills every bucket, and no write of theirs waits for the disk.
        {2, "rate-limit buckets shared by every server",
         [](Storage& storage, StorageSession& session) {
             session.Execute(
                 std::string(storage.Kind() == "postgresql" ? "CREATE UNLOGGED TABLE" : "CREATE TABLE") +
                 " rate_buckets (key TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL, "
                 "at_ms BIGINT NOT NULL)");
         }},
        {3, "bucket counts in sixteens", CountInSixteens},
        {4, "replays of the submitted scores and their checks", KeepReplays},
    };
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const std::vector<Migration>& SchemaMigrations::All() {
    static const std::vector<Migration> list = BuildList();
    return list;
}

int SchemaMigrations::Latest() {
    return All().back().version;
}

int SchemaMigrations::CurrentVersion(StorageSession& session) {
    return static_cast<int>(session.Query("SELECT COALESCE(MAX(version), 0) FROM schema_version").Int(0, 0));
}

int SchemaMigrations::MigrateToLatest(Storage& storage) {
    auto session = storage.Acquire();
    try {
        session->Begin(true);
        storage.LockSchema(*session);
        session->Execute(VERSION_TABLE);
        const int before = CurrentVersion(*session);
        if (before > Latest())
            throw StorageError("the database's schema is version " + std::to_string(before) +
                                   ", newer than this server's " + std::to_string(Latest()) +
                                   "; run the release that made it (nothing was changed)",
                               false);
        for (const Migration& migration : All()) {
            if (migration.version <= before) continue;
            migration.apply(storage, *session);
            // Version and description are this build's own constants (no quotes), never outside input.
            const std::string& description = migration.description;
            session->Execute("INSERT INTO schema_version (version, description, applied_ms) VALUES (" +
                             std::to_string(migration.version) + ", '" + description + "', " +
                             std::to_string(NowMs()) + ")");
        }
        session->Commit();
        return before;
    } catch (const StorageError&) {
        session->Rollback();
        session.Discard();
        throw;
    } catch (...) {
        session->Rollback();
        throw;
    }
}

}  // namespace gameservices
