#include "ServiceQueries.h"

#include <stdexcept>

namespace gameservices {
namespace {

std::string RankTotalQuery() {
    std::string sql = "SELECT ";
    for (int slot = 0; slot < RANK_SLOTS; ++slot) {
        int at = 2 + 3 * slot;
        sql += (slot ? " + " : "") +
               std::string("(SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 AND level = $") +
               std::to_string(at) + " AND bucket >= $" + std::to_string(at + 1) + " AND bucket < $" +
               std::to_string(at + 2) + ")";
    }
    return sql + ", (SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 AND level = $" +
           std::to_string(2 + 3 * RANK_SLOTS) + ")";
}

const char* ENTRY_COLUMNS =
    "SELECT s.player, p.display_name, s.score, s.sort_key FROM scores s JOIN players p ON p.id = s.player ";

std::string MultiRow(const std::string& head, int columns, int rows, const std::string& tail) {
    std::string sql = head + " VALUES ";
    for (int r = 0; r < rows; ++r) {
        sql += r ? ",(" : "(";
        for (int c = 0; c < columns; ++c) sql += (c ? ",$" : "$") + std::to_string(r * columns + c + 1);
        sql += ")";
    }
    return sql + tail;
}

// A player's entry with its rank and the board's total in one statement: the bucket ranges come from the
// entry's own key (slot j: level $(3+3j), its parent level $(4+3j) and their difference $(5+3j); the top
// level's parent is 63, so its range starts at 0); $(3+3*RANK_SLOTS) is the level the total is summed at.
std::string ScoreRankQuery() {
    std::string sql = "SELECT s.score, s.sort_key, s.achieved_ms, p.display_name, ";
    for (int slot = 0; slot < RANK_SLOTS; ++slot) {
        std::string level = "$" + std::to_string(3 + 3 * slot), parent = "$" + std::to_string(4 + 3 * slot),
                    diff = "$" + std::to_string(5 + 3 * slot);
        sql += (slot ? " + " : "") +
               std::string(
                   "(SELECT COALESCE(SUM(c.n), 0) FROM score_counts c WHERE c.board = $1 AND c.level = ") +
               level + " AND c.bucket >= ((s.sort_key >> " + parent + ") << " + diff +
               ") AND c.bucket < (s.sort_key >> " + level + "))";
    }
    return sql + " AS better, (SELECT COALESCE(SUM(c.n), 0) FROM score_counts c WHERE c.board = $1 AND " +
           "c.level = $" + std::to_string(3 + 3 * RANK_SLOTS) +
           ") AS total FROM scores s JOIN players p ON p.id = s.player WHERE s.board = $1 AND s.player = $2";
}

// The same, beside the token hash of the player asking ($(4+3*RANK_SLOTS)): a row whenever that player
// exists, its entry columns empty when the player asked about has no score on the board.
std::string CallerScoreRankQuery() {
    return "SELECT c.token_hash, r.* FROM players c LEFT JOIN (" + ScoreRankQuery() +
           ") r ON 1 = 1 WHERE c.id = $" + std::to_string(4 + 3 * RANK_SLOTS);
}

// Adds k counts in one statement: $1 the board, then level, bucket, shard, delta per row. Where writers lock
// rows (lockingShards), each row goes to the first shard of its bucket that no other report holds at the
// moment, and to the given shard only when all are held: a report then waits for another only when a
// bucket has more reports in flight than it has rows, and a bucket grows rows only as far as its reports
// ever overlapped (a fine bucket keeps one).
std::string AddCountsQuery(int rows, bool lockingShards) {
    std::string values;
    for (int r = 0; r < rows; ++r) {
        const int at = 2 + 4 * r;
        values += (r ? ", (" : "(") +
                  (lockingShards
                       ? "$" + std::to_string(at) + "::integer, $" + std::to_string(at + 1) + "::bigint, $" +
                             std::to_string(at + 2) + "::integer, $" + std::to_string(at + 3) + "::bigint"
                       : "$1, $" + std::to_string(at) + ", $" + std::to_string(at + 1) + ", $" +
                             std::to_string(at + 2) + ", $" + std::to_string(at + 3)) +
                  ")";
    }
    const std::string upsert =
        " ON CONFLICT (board, level, bucket, shard) DO UPDATE SET n = score_counts.n + excluded.n";
    if (!lockingShards)
        return "INSERT INTO score_counts (board, level, bucket, shard, n) VALUES " + values + upsert;
    return "WITH d (level, bucket, shard, delta) AS (VALUES " + values +
           ") INSERT INTO score_counts (board, level, bucket, shard, n) SELECT $1, d.level, d.bucket, "
           "COALESCE((SELECT c.shard FROM score_counts c WHERE c.board = $1 AND c.level = d.level AND "
           "c.bucket = d.bucket ORDER BY c.shard LIMIT 1 FOR UPDATE SKIP LOCKED), d.shard), d.delta FROM d" +
           upsert;
}

// PostgreSQL: a report in one statement, so one round trip and one commit: the entry written (a new one,
// or the old key improved), its counts moved as AddCountsQuery's locking form does, only when the entry
// was, and the new key's rank sums and the board's total as they stood just before (the entry's own old
// key is worse than its new one, so it never counted as better; a new entry adds one to the total).
// $1 board, $2 player, $3 score, $4 key, $5 time, [$6 the old key,] then the rank ranges and total level
// as RankTotalQuery's, then level, bucket, shard, delta per count row. Answers how many entries were
// written (0: another report of the player came first), the entries better and the total.
std::string ReportStatement(int rows, bool improve) {
    const int rankAt = improve ? 7 : 6, countsAt = rankAt + 3 * RANK_SLOTS + 1;
    const auto param = [](int at) { return "$" + std::to_string(at); };
    std::string values, sums;
    for (int r = 0; r < rows; ++r) {
        const int at = countsAt + 4 * r;
        values += (r ? ", (" : "(") + param(at) + "::integer, " + param(at + 1) + "::bigint, " +
                  param(at + 2) + "::integer, " + param(at + 3) + "::bigint)";
    }
    for (int slot = 0; slot < RANK_SLOTS; ++slot) {
        const int at = rankAt + 3 * slot;
        sums += (slot ? " + " : "") +
                std::string("(SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 ") +
                "AND level = " + param(at) + " AND bucket >= " + param(at + 1) + " AND bucket < " +
                param(at + 2) + ")";
    }
    const std::string write =
        improve
            ? "UPDATE scores SET score = $3, sort_key = $4, achieved_ms = $5 WHERE board = $1 AND player = "
              "$2 "
              "AND sort_key = $6 RETURNING 1"
            : "INSERT INTO scores (board, player, score, sort_key, achieved_ms) VALUES ($1, $2, $3, $4, $5) "
              "ON CONFLICT (board, player) DO NOTHING RETURNING 1";
    return "WITH w AS (" + write + "), d (level, bucket, shard, delta) AS (VALUES " + values +
           "), c AS (INSERT INTO score_counts (board, level, bucket, shard, n) SELECT $1, d.level, d.bucket, "
           "COALESCE((SELECT k.shard FROM score_counts k WHERE k.board = $1 AND k.level = d.level AND "
           "k.bucket = d.bucket ORDER BY k.shard LIMIT 1 FOR UPDATE SKIP LOCKED), d.shard), d.delta FROM d "
           "WHERE EXISTS (SELECT 1 FROM w) ON CONFLICT (board, level, bucket, shard) DO UPDATE SET "
           "n = score_counts.n + excluded.n RETURNING 1) SELECT (SELECT COUNT(*) FROM w), " +
           sums + ", (SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 AND level = " +
           param(rankAt + 3 * RANK_SLOTS) + ")";
}

}  // namespace

std::vector<std::string> QueryTable(bool lockingShards) {
    std::string entries = ENTRY_COLUMNS;
    std::vector<std::string> table = {
        "SELECT 1",
        "INSERT INTO players (id, token_hash, display_name, created_ms) VALUES ($1, $2, '', $3)",
        "SELECT token_hash, display_name FROM players WHERE id = $1",
        "UPDATE players SET display_name = $2 WHERE id = $1 RETURNING id",
        "SELECT s.score, s.sort_key, s.achieved_ms, p.display_name FROM scores s JOIN players p ON p.id = "
        "s.player "
        "WHERE s.board = $1 AND s.player = $2",
        "INSERT INTO scores (board, player, score, sort_key, achieved_ms) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (board, player) DO NOTHING RETURNING player",
        "UPDATE scores SET score = $3, sort_key = $4, achieved_ms = $5 "
        "WHERE board = $1 AND player = $2 AND sort_key = $6 RETURNING player",
        "INSERT INTO score_counts (board, level, bucket, shard, n) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (board, level, bucket, shard) DO UPDATE SET n = score_counts.n + excluded.n",
        "SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 AND level = $2 AND bucket >= $3 AND "
        "bucket < $4",
        "SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 AND level = $2",
        entries + "WHERE s.board = $1 ORDER BY s.sort_key, s.achieved_ms, s.player LIMIT $2",
        entries +
            "WHERE s.board = $1 AND (s.sort_key, s.achieved_ms, s.player) < ($2, $3, $4) "
            "ORDER BY s.sort_key DESC, s.achieved_ms DESC, s.player DESC LIMIT $5",
        entries +
            "WHERE s.board = $1 AND (s.sort_key, s.achieved_ms, s.player) > ($2, $3, $4) "
            "ORDER BY s.sort_key, s.achieved_ms, s.player LIMIT $5",
        "SELECT version, saved_ms, description, played_ms, length(data) FROM slots WHERE player = $1 AND "
        "name = $2",
        "SELECT version, saved_ms, description, played_ms, length(data), data FROM slots "
        "WHERE player = $1 AND name = $2",
        "SELECT COUNT(*) FROM slots WHERE player = $1",
        "INSERT INTO slots (player, name, version, saved_ms, description, played_ms, data) "
        "VALUES ($1, $2, 1, $3, $4, $5, $6) ON CONFLICT (player, name) DO NOTHING RETURNING version",
        "UPDATE slots SET version = version + 1, saved_ms = $3, description = $4, played_ms = $5, data = $6 "
        "WHERE player = $1 AND name = $2 AND version = $7 RETURNING version",
        "INSERT INTO events (player, name, day, value, event_ms, received_ms) VALUES ($1, $2, $3, $4, $5, "
        "$6)",
        "INSERT INTO crash_reports (player, day, received_ms, fatal, message, stack, custom_keys) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        "SELECT name, day, COUNT(*) FROM events WHERE day >= $1 AND day <= $2 GROUP BY name, day ORDER BY "
        "day, name",
        MultiRow("INSERT INTO players (id, token_hash, display_name, created_ms)", 4, IMPORT_BATCH, ""),
        MultiRow("INSERT INTO scores (board, player, score, sort_key, achieved_ms)", 5, IMPORT_BATCH, ""),
        MultiRow("INSERT INTO score_counts (board, level, bucket, shard, n)", 5, IMPORT_BATCH,
                 " ON CONFLICT (board, level, bucket, shard) DO UPDATE SET n = score_counts.n + excluded.n"),
        RankTotalQuery(),
        CallerScoreRankQuery(),
        // A token bucket on the database's clock, so servers whose clocks differ still agree: refilled
        // at $2 a second up to $3, then one taken; no row when fewer than one is left (refused).
        "INSERT INTO rate_buckets AS b (key, tokens, at_ms) VALUES ($1, CAST($3 AS DOUBLE PRECISION) - 1, "
        "(EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT) ON CONFLICT (key) DO UPDATE SET "
        "tokens = LEAST(CAST($3 AS DOUBLE PRECISION), b.tokens + GREATEST(0, excluded.at_ms - b.at_ms) * "
        "CAST($2 AS DOUBLE PRECISION) / 1000) - 1, at_ms = excluded.at_ms "
        "WHERE LEAST(CAST($3 AS DOUBLE PRECISION), b.tokens + GREATEST(0, excluded.at_ms - b.at_ms) * "
        "CAST($2 AS DOUBLE PRECISION) / 1000) >= 1 RETURNING tokens",
        "DELETE FROM rate_buckets WHERE at_ms < (EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT - $1",
        "SELECT p.token_hash, p.display_name, s.score, s.sort_key, s.achieved_ms FROM players p "
        "LEFT JOIN scores s ON s.board = $1 AND s.player = p.id WHERE p.id = $2",
        "INSERT INTO replays (board, player, score, end_cause, game_version, state, data, submitted_ms) "
        "VALUES ($1, $2, $3, $4, $5, $8, $6, $7) RETURNING id",
        "SELECT COUNT(*) FROM replays WHERE player = $1 AND state = 'pending'",
        "SELECT id, board, score, state, verdict, player FROM replays WHERE id = $1",
        "SELECT id, board, score, state, verdict FROM replays WHERE player = $1 AND board = $2 AND "
        "state = 'pending' ORDER BY id DESC LIMIT $3",
        // A replay whose verifiers all died over it (or ran out of their claim) is given up on.
        "UPDATE replays SET state = 'refused', verdict = 'no verifier finished its check', finished_ms = $1 "
        "WHERE state = 'pending' AND attempts >= $2 AND claimed_until_ms < $1",
        // The oldest pending replay of the verifier's version that nobody holds. PostgreSQL lets the servers'
        // verifiers pass over each other's rows; SQLite's writers take turns anyway.
        std::string("UPDATE replays SET claimed_by = $2, claimed_until_ms = $3, attempts = attempts + 1 "
                    "WHERE id = (SELECT id FROM replays WHERE state = 'pending' AND game_version = $1 AND "
                    "claimed_until_ms < $4 AND attempts < $5 ORDER BY id LIMIT 1") +
            (lockingShards ? " FOR UPDATE SKIP LOCKED" : "") +
            ") RETURNING id, board, player, score, end_cause, game_version, data",
        "UPDATE replays SET state = $3, verdict = $4, finished_ms = $5, claimed_until_ms = 0 "
        "WHERE id = $1 AND claimed_by = $2 AND state = 'pending' RETURNING board, player, score",
        "SELECT game_version, COUNT(*), MIN(submitted_ms) FROM replays WHERE state = 'pending' "
        "GROUP BY game_version ORDER BY game_version",
        // The replay of the player's entry: the newest ranked one with the entry's score.
        "SELECT r.data FROM replays r JOIN scores s ON s.board = r.board AND s.player = r.player AND "
        "s.score = r.score WHERE r.player = $2 AND r.board = $1 AND r.state = 'ranked' ORDER BY r.id DESC "
        "LIMIT 1",
        "UPDATE replays SET claimed_until_ms = 0, attempts = attempts - 1 WHERE id = $1 AND claimed_by = $2 "
        "AND "
        "state = 'pending'",
    };
    if (table.size() != Q_ADD_COUNTS) throw std::logic_error("the query table and its numbers disagree");
    for (int rows = 1; rows <= MAX_COUNT_ROWS; ++rows) table.push_back(AddCountsQuery(rows, lockingShards));
    // PostgreSQL's one-statement reports (SQLite, which groups its writes, never prepares them).
    for (bool improve : {false, true})
        for (int rows = 1; rows <= MAX_COUNT_ROWS; ++rows) table.push_back(ReportStatement(rows, improve));
    return table;
}

}  // namespace gameservices
