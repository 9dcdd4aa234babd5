// The services' one set of queries, by number: each backend prepares them from this table. Both
// engines take them as they stand (parameters written $1, $2, ...); the few written for PostgreSQL alone
// (row locks, one-statement reports) are only ever run there.
#pragma once

#include <string>
#include <vector>

namespace gameservices {

const int IMPORT_BATCH = 500;  // rows per statement of an import

enum Query {
    Q_PING,
    Q_INSERT_PLAYER,
    Q_PLAYER,
    Q_SET_NAME,
    Q_SCORE,
    Q_INSERT_SCORE,
    Q_IMPROVE_SCORE,
    Q_ADD_COUNT,
    Q_COUNT_RANGE,
    Q_COUNT_LEVEL,
    Q_TOP,
    Q_BEFORE,
    Q_AFTER,
    Q_SLOT_INFO,
    Q_SLOT_DATA,
    Q_SLOT_COUNT,
    Q_SLOT_INSERT,
    Q_SLOT_UPDATE,
    Q_EVENT_INSERT,
    Q_CRASH_INSERT,
    Q_EVENT_COUNTS,
    Q_IMPORT_PLAYERS,
    Q_IMPORT_SCORES,
    Q_IMPORT_COUNTS,
    Q_RANK_TOTAL,
    Q_SCORE_RANK,
    Q_RATE_TAKE,
    Q_RATE_FORGET,
    Q_PLAYER_SCORE,
    Q_REPLAY_INSERT,
    Q_REPLAY_PENDING_COUNT,
    Q_REPLAY_GET,
    Q_REPLAY_PENDING_LIST,
    Q_REPLAY_GIVE_UP,
    Q_REPLAY_CLAIM,
    Q_REPLAY_FINISH,
    Q_REPLAY_BACKLOG,
    Q_REPLAY_RANKED,
    Q_REPLAY_RELEASE,
    Q_ADD_COUNTS,  // Q_ADD_COUNTS + k - 1 adds k counts in one statement, k = 1..MAX_COUNT_ROWS
};
// After them, ReportStatement(k, improve) at Q_REPORT + (improve ? MAX_COUNT_ROWS : 0) + k - 1.

// A report changes at most two buckets per level; boards have at most 16 levels.
const int MAX_COUNT_ROWS = 32;
const int Q_REPORT = Q_ADD_COUNTS + MAX_COUNT_ROWS;

// One statement sums up to RANK_SLOTS level ranges (and the board's total), so a rank is one round trip.
const int RANK_SLOTS = 6;

// The table, in Query's order. lockingShards: writers lock rows (PostgreSQL), so a count goes to a shard
// row no other report holds at the moment.
std::vector<std::string> QueryTable(bool lockingShards);

}  // namespace gameservices
