#include "ServiceStore.h"

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

#include "SchemaMigrations.h"
#include "ServiceQueries.h"

namespace gameservices {

BoardLayout::BoardLayout(BoardConfig board) : config(std::move(board)) {
    std::uint64_t range =
        static_cast<std::uint64_t>(config.maxScore) - static_cast<std::uint64_t>(config.minScore);
    shifts.push_back(0);
    for (int shift = FANOUT_BITS; shift < 63 && (range >> shift) >= (1 << FANOUT_BITS); shift += FANOUT_BITS)
        shifts.push_back(shift);
}

std::int64_t ServiceStore::Shard(int shift) {
    // Fine buckets hold few entries and concurrent reports rarely meet on one; wide ones hold many, so
    // a bucket may have the more rows the wider it is: 1 for single keys, 2 for 16 keys, 4 for 256, 8 for
    // 4096, then the backend's most.
    const int shards =
        std::min(storage->CounterShards(), 1 << std::min(20, shift / BoardLayout::FANOUT_BITS));
    if (shards <= 1) return 0;
    thread_local std::mt19937 random{std::random_device{}()};
    return static_cast<std::int64_t>(random() % static_cast<unsigned>(shards));
}

std::int64_t BoardLayout::Key(std::int64_t score) const {
    return config.lowerIsBetter ? score - config.minScore : config.maxScore - score;
}

ServiceStore::ServiceStore(std::unique_ptr<Storage> backend) : storage(std::move(backend)), group(*storage) {
    storage->SetQueries(QueryTable(storage->CounterShards() > 1));
    SchemaMigrations::MigrateToLatest(*storage);
}

template <class Body>
auto ServiceStore::InTransaction(bool write, Body body) {
    if (write && storage->GroupsCommits()) {
        using Value = decltype(body(std::declval<StorageSession&>()));
        std::optional<Value> result;
        group.Run([&](StorageSession& session) { result = body(session); });
        return std::move(*result);
    }
    for (int attempt = 0;; ++attempt) {
        auto session = storage->Acquire();
        try {
            session->Begin(write);
            auto result = body(*session);
            session->Commit();
            return result;
        } catch (const StorageError& error) {
            session->Rollback();
            if (!error.retry || attempt >= 8) {
                session.Discard();
                throw;
            }
            session.Discard();
        } catch (...) {
            session->Rollback();
            throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << std::min(attempt, 6)));
    }
}

SqlRows ServiceStore::RunWithRetries(int query, const std::vector<SqlValue>& params) {
    for (int attempt = 0;; ++attempt) {
        try {
            return Read(query, params);
        } catch (const StorageError& error) {
            if (!error.retry || attempt >= 8) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << std::min(attempt, 6)));
    }
}

SqlRows ServiceStore::Read(int query, const std::vector<SqlValue>& params) {
    auto session = storage->Acquire();
    try {
        return session->Run(query, params);
    } catch (const StorageError&) {
        session.Discard();
        throw;
    }
}

void ServiceStore::Ping() {
    Read(Q_PING, {});
}

bool ServiceStore::KeepsRateLimits() const {
    return storage->Kind() == "postgresql";
}

bool ServiceStore::TakeRateToken(const std::string& key, double perSecond, double burst) {
    // Buckets idle for ten minutes are full again: now and then one call clears them away.
    thread_local std::mt19937 random{std::random_device{}()};
    auto session = storage->Acquire();
    try {
        if (random() % 4096 == 0) session->Run(Q_RATE_FORGET, {std::int64_t{600000}});
        return !session->Run(Q_RATE_TAKE, {key, std::to_string(perSecond), std::to_string(burst)}).Empty();
    } catch (const StorageError&) {
        session.Discard();
        throw;
    }
}

void ServiceStore::InsertPlayer(const std::string& id, const std::string& tokenHash, std::int64_t nowMs) {
    InTransaction(true, [&](StorageSession& s) {
        s.Run(Q_INSERT_PLAYER, {id, Bytes{tokenHash}, nowMs});
        return 0;
    });
}

std::optional<PlayerRecord> ServiceStore::FindPlayer(const std::string& id) {
    SqlRows rows = Read(Q_PLAYER, {id});
    if (rows.Empty()) return std::nullopt;
    return PlayerRecord{rows.rows[0][0], rows.rows[0][1]};
}

bool ServiceStore::SetDisplayName(const std::string& id, const std::string& name) {
    return InTransaction(true, [&](StorageSession& s) { return !s.Run(Q_SET_NAME, {id, name}).Empty(); });
}

std::optional<ScoreRecord> ServiceStore::FindScore(const BoardLayout& board, const std::string& player) {
    SqlRows rows = Read(Q_SCORE, {board.config.id, player});
    if (rows.Empty()) return std::nullopt;
    return ScoreRecord{rows.Int(0, 0), rows.Int(0, 1), rows.Int(0, 2), rows.rows[0][3]};
}

namespace {
// The ranges of buckets better than key, as (level, lo, hi) triples: at the top level every bucket before
// key's; at each finer level the buckets before key's within key's parent bucket.
std::vector<std::int64_t> BetterRanges(const BoardLayout& board, std::int64_t key) {
    std::vector<std::int64_t> ranges;
    const std::size_t top = board.shifts.size() - 1;
    for (std::size_t i = 0; i <= top; ++i) {
        const int shift = board.shifts[i];
        const std::int64_t hi = key >> shift;
        const std::int64_t lo = i == top ? 0 : (key >> board.shifts[i + 1]) << (board.shifts[i + 1] - shift);
        if (lo < hi) ranges.insert(ranges.end(), {shift, lo, hi});
    }
    return ranges;
}
}  // namespace

ReportOutcome ServiceStore::ReportScore(const BoardLayout& board, const std::string& player,
                                        std::int64_t score, std::int64_t nowMs,
                                        const std::optional<ScoreRecord>* firstLook) {
    const std::int64_t key = board.Key(score);
    const bool oneStatement =
        !storage->GroupsCommits() && board.shifts.size() <= static_cast<std::size_t>(RANK_SLOTS);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::optional<ScoreRecord> old = attempt == 0 && firstLook ? *firstLook : FindScore(board, player);
        if (old && old->key <= key) return {false, old->score, old->key};
        if (oneStatement) {
            std::vector<SqlValue> params = {board.config.id, player, score, key, nowMs};
            if (old) params.push_back(old->key);
            const std::vector<std::int64_t> ranges = BetterRanges(board, key);
            for (int slot = 0; slot < RANK_SLOTS; ++slot) {
                const std::size_t r = 3 * static_cast<std::size_t>(slot);
                const bool used = r < ranges.size();
                params.insert(params.end(), {used ? ranges[r] : std::int64_t{-1}, used ? ranges[r + 1] : 0,
                                             used ? ranges[r + 2] : 0});
            }
            params.push_back(std::int64_t{board.shifts.back()});
            std::map<std::pair<int, std::int64_t>, std::int64_t> deltas;
            for (int shift : board.shifts) {
                deltas[{shift, key >> shift}] += 1;
                if (old) deltas[{shift, old->key >> shift}] -= 1;
            }
            int rows = 0;
            for (const auto& [at, delta] : deltas)
                if (delta != 0) {
                    params.insert(params.end(), {std::int64_t{at.first}, at.second, Shard(at.first), delta});
                    ++rows;
                }
            SqlRows answer = RunWithRetries(Q_REPORT + (old ? MAX_COUNT_ROWS : 0) + rows - 1, params);
            if (answer.Int(0, 0) == 0) continue;  // another report of this player came first: look again
            ReportOutcome outcome{true, score, key};
            outcome.ranked = true;
            outcome.rank = answer.Int(0, 1) + 1;
            outcome.total = answer.Int(0, 2) + (old ? 0 : 1);
            return outcome;
        }
        bool written = InTransaction(true, [&](StorageSession& s) {
            SqlRows changed =
                old ? s.Run(Q_IMPROVE_SCORE, {board.config.id, player, score, key, nowMs, old->key})
                    : s.Run(Q_INSERT_SCORE, {board.config.id, player, score, key, nowMs});
            if (changed.Empty()) return false;  // another report of this player came first: look again
            std::map<std::pair<int, std::int64_t>, std::int64_t> deltas;
            for (int shift : board.shifts) {
                deltas[{shift, key >> shift}] += 1;
                if (old) deltas[{shift, old->key >> shift}] -= 1;
            }
            // One statement for all the changed counts, rows in (level, bucket) order. Any shard will do
            // (readers sum them all); a random one spreads concurrent writers.
            std::vector<SqlValue> values = {board.config.id};
            for (const auto& [at, delta] : deltas)
                if (delta != 0)
                    values.insert(values.end(), {std::int64_t{at.first}, at.second, Shard(at.first), delta});
            const int rows = static_cast<int>(values.size() / 4);
            if (rows > 0) s.Run(Q_ADD_COUNTS + rows - 1, values);
            return true;
        });
        if (written) return {true, score, key};
    }
    throw StorageError("score report kept colliding", true);
}

std::pair<std::int64_t, std::int64_t> ServiceStore::RankAndTotal(const BoardLayout& board, std::int64_t key,
                                                                 bool withTotal) {
    const std::vector<std::int64_t> ranges = BetterRanges(board, key);
    std::int64_t better = 0, total = 0;
    bool first = true;
    for (std::size_t at = 0; first || at < ranges.size(); at += 3 * RANK_SLOTS, first = false) {
        std::vector<SqlValue> params(2 + 3 * RANK_SLOTS, SqlValue{std::int64_t{0}});
        params[0] = board.config.id;
        for (int slot = 0; slot < RANK_SLOTS; ++slot) {
            std::size_t r = at + 3 * slot;
            bool used = r < ranges.size();
            params[1 + 3 * slot] = used ? ranges[r] : std::int64_t{-1};
            params[2 + 3 * slot] = used ? ranges[r + 1] : std::int64_t{0};
            params[3 + 3 * slot] = used ? ranges[r + 2] : std::int64_t{0};
        }
        params[1 + 3 * RANK_SLOTS] =
            first && withTotal ? std::int64_t{board.shifts.back()} : std::int64_t{-1};
        SqlRows rows = Read(Q_RANK_TOTAL, params);
        better += rows.Int(0, 0);
        if (first) total = rows.Int(0, 1);
    }
    return {better + 1, total};
}

CallerAndRank ServiceStore::FindScoreAndRank(const BoardLayout& board, const std::string& player,
                                             const std::string& caller) {
    CallerAndRank found;
    if (board.shifts.size() > static_cast<std::size_t>(RANK_SLOTS)) {
        if (std::optional<PlayerRecord> record = FindPlayer(caller))
            found.callerTokenHash = record->tokenHash;
        if (std::optional<ScoreRecord> record = FindScore(board, player)) {
            auto [rank, total] = RankAndTotal(board, record->key);
            found.rank = ScoreRank{*record, rank, total};
        }
        return found;
    }
    std::vector<SqlValue> params(4 + 3 * RANK_SLOTS, SqlValue{std::int64_t{0}});
    params[0] = board.config.id;
    params[1] = player;
    for (int slot = 0; slot < RANK_SLOTS; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot);
        const bool used = i < board.shifts.size();
        const std::int64_t level = used ? board.shifts[i] : -1;
        const std::int64_t parent = !used ? 0 : i + 1 < board.shifts.size() ? board.shifts[i + 1] : 63;
        params[2 + 3 * slot] = level;
        params[3 + 3 * slot] = parent;
        params[4 + 3 * slot] = used ? parent - level : std::int64_t{0};
    }
    params[2 + 3 * RANK_SLOTS] = std::int64_t{board.shifts.back()};
    params[3 + 3 * RANK_SLOTS] = caller;
    SqlRows rows = Read(Q_SCORE_RANK, params);
    if (rows.Empty()) return found;
    found.callerTokenHash = rows.rows[0][0];
    if (rows.rows[0][1].empty()) return found;  // no entry of the player asked about
    found.rank = ScoreRank{{rows.Int(0, 1), rows.Int(0, 2), rows.Int(0, 3), rows.rows[0][4]},
                           rows.Int(0, 5) + 1,
                           rows.Int(0, 6)};
    return found;
}

PlayerAndScore ServiceStore::FindPlayerAndScore(const BoardLayout& board, const std::string& player) {
    PlayerAndScore found;
    SqlRows rows = Read(Q_PLAYER_SCORE, {board.config.id, player});
    if (rows.Empty()) return found;
    found.player = PlayerRecord{rows.rows[0][0], rows.rows[0][1]};
    if (!rows.rows[0][2].empty())
        found.score = ScoreRecord{rows.Int(0, 2), rows.Int(0, 3), rows.Int(0, 4), rows.rows[0][1]};
    return found;
}

std::int64_t ServiceStore::RankOfKey(const BoardLayout& board, std::int64_t key) {
    return RankAndTotal(board, key, false).first;
}

std::vector<BoardEntry> ServiceStore::Entries(const BoardLayout& board, const SqlRows& rows, bool reversed) {
    std::vector<BoardEntry> entries;
    std::vector<std::int64_t> keys;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        entries.push_back({0, rows.rows[r][0], rows.rows[r][1], rows.Int(r, 2)});
        keys.push_back(rows.Int(r, 3));
    }
    if (reversed) {
        std::reverse(entries.begin(), entries.end());
        std::reverse(keys.begin(), keys.end());
    }
    // Equal keys share a rank: ask once per distinct key.
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].rank = i > 0 && keys[i] == keys[i - 1] ? entries[i - 1].rank : RankOfKey(board, keys[i]);
    return entries;
}

std::vector<BoardEntry> ServiceStore::Top(const BoardLayout& board, std::int64_t count) {
    SqlRows rows = Read(Q_TOP, {board.config.id, count});
    return Entries(board, rows, false);
}

std::vector<BoardEntry> ServiceStore::Around(const BoardLayout& board, const std::string& player,
                                             const ScoreRecord& own, std::int64_t count) {
    SqlRows before, after;
    {
        auto session = storage->Acquire();
        before = session->Run(Q_BEFORE, {board.config.id, own.key, own.achievedMs, player, count});
        after = session->Run(Q_AFTER, {board.config.id, own.key, own.achievedMs, player, count});
    }
    std::vector<BoardEntry> entries = Entries(board, before, true);
    std::int64_t rank = RankOfKey(board, own.key);
    entries.push_back({rank, player, own.displayName, own.score});
    for (BoardEntry& entry : Entries(board, after, false)) entries.push_back(std::move(entry));
    return entries;
}

std::optional<Slot> ServiceStore::FindSlot(const std::string& player, const std::string& name,
                                           bool withData) {
    SqlRows rows = Read(withData ? Q_SLOT_DATA : Q_SLOT_INFO, {player, name});
    if (rows.Empty()) return std::nullopt;
    Slot slot;
    slot.info = {name, true, rows.Int(0, 0), rows.Int(0, 1), rows.rows[0][2], rows.Int(0, 3), rows.Int(0, 4)};
    if (withData) slot.data = rows.rows[0][5];
    return slot;
}

std::int64_t ServiceStore::SlotCount(const std::string& player) {
    return Read(Q_SLOT_COUNT, {player}).Int(0, 0);
}

std::optional<std::int64_t> ServiceStore::WriteSlot(const std::string& player, const SlotWrite& write,
                                                    std::int64_t nowMs) {
    return InTransaction(true, [&](StorageSession& s) -> std::optional<std::int64_t> {
        SqlRows rows = write.baseVersion == 0
                           ? s.Run(Q_SLOT_INSERT, {player, write.name, nowMs, write.description,
                                                   write.playedTimeMs, Bytes{write.data}})
                           : s.Run(Q_SLOT_UPDATE, {player, write.name, nowMs, write.description,
                                                   write.playedTimeMs, Bytes{write.data}, write.baseVersion});
        if (rows.Empty()) return std::nullopt;
        return rows.Int(0, 0);
    });
}

void ServiceStore::InsertEvents(const std::string& player, const std::vector<AnalyticsEvent>& events,
                                const std::vector<std::string>& days, std::int64_t nowMs) {
    InTransaction(true, [&](StorageSession& s) {
        for (std::size_t i = 0; i < events.size(); ++i)
            s.Run(Q_EVENT_INSERT,
                  {player, events[i].name, days[i], events[i].value, events[i].timeMs, nowMs});
        return 0;
    });
}

void ServiceStore::InsertCrashReports(const std::string& player, const std::vector<CrashReport>& reports,
                                      const std::vector<std::string>& days,
                                      const std::vector<std::string>& keys, std::int64_t nowMs) {
    InTransaction(true, [&](StorageSession& s) {
        for (std::size_t i = 0; i < reports.size(); ++i)
            s.Run(Q_CRASH_INSERT, {player, days[i], nowMs, std::int64_t{reports[i].fatal ? 1 : 0},
                                   reports[i].message, reports[i].stack, keys[i]});
        return 0;
    });
}

std::vector<EventCount> ServiceStore::CountEvents(const std::string& fromDay, const std::string& toDay) {
    SqlRows rows = Read(Q_EVENT_COUNTS, {fromDay, toDay});
    std::vector<EventCount> counts;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        counts.push_back({rows.rows[r][0], rows.rows[r][1], rows.Int(r, 2)});
    return counts;
}

void ServiceStore::Import(const BoardLayout& board, const std::vector<GameServices::ImportRow>& rows,
                          const std::vector<std::string>& tokenHashes, std::int64_t nowMs) {
    std::map<std::pair<int, std::int64_t>, std::int64_t> counts;
    for (const auto& row : rows)
        for (int shift : board.shifts) counts[{shift, board.Key(row.score) >> shift}] += 1;
    std::vector<std::pair<std::pair<int, std::int64_t>, std::int64_t>> countRows(counts.begin(),
                                                                                 counts.end());
    InTransaction(true, [&](StorageSession& s) {
        std::size_t i = 0;
        for (; i + IMPORT_BATCH <= rows.size(); i += IMPORT_BATCH) {
            std::vector<SqlValue> players, scores;
            for (std::size_t r = i; r < i + IMPORT_BATCH; ++r) {
                players.insert(players.end(),
                               {rows[r].playerId, Bytes{tokenHashes[r]}, std::string(), nowMs});
                scores.insert(scores.end(), {board.config.id, rows[r].playerId, rows[r].score,
                                             board.Key(rows[r].score), nowMs});
            }
            s.Run(Q_IMPORT_PLAYERS, players);
            s.Run(Q_IMPORT_SCORES, scores);
        }
        for (; i < rows.size(); ++i) {
            s.Run(Q_INSERT_PLAYER, {rows[i].playerId, Bytes{tokenHashes[i]}, nowMs});
            s.Run(Q_INSERT_SCORE,
                  {board.config.id, rows[i].playerId, rows[i].score, board.Key(rows[i].score), nowMs});
        }
        std::size_t c = 0;
        for (; c + IMPORT_BATCH <= countRows.size(); c += IMPORT_BATCH) {
            std::vector<SqlValue> values;
            for (std::size_t r = c; r < c + IMPORT_BATCH; ++r)
                values.insert(values.end(),
                              {board.config.id, std::int64_t{countRows[r].first.first},
                               countRows[r].first.second, std::int64_t{0}, countRows[r].second});
            s.Run(Q_IMPORT_COUNTS, values);
        }
        for (; c < countRows.size(); ++c)
            s.Run(Q_ADD_COUNT, {board.config.id, std::int64_t{countRows[c].first.first},
                                countRows[c].first.second, std::int64_t{0}, countRows[c].second});
        return 0;
    });
}

// ---- replays

std::int64_t ServiceStore::InsertReplay(const std::string& player, const ScoreSubmission& submission,
                                        std::int64_t nowMs, const std::string& state) {
    return InTransaction(true, [&](StorageSession& s) -> std::int64_t {
        if (state == "pending" &&
            s.Run(Q_REPLAY_PENDING_COUNT, {player}).Int(0, 0) >= std::int64_t(MAX_PENDING_PER_PLAYER))
            return 0;
        return s
            .Run(Q_REPLAY_INSERT,
                 {submission.board, player, submission.score, std::int64_t{submission.endCause},
                  submission.gameVersion, Bytes{submission.replay}, nowMs, state})
            .Int(0, 0);
    });
}

std::optional<std::pair<Submission, std::string>> ServiceStore::FindSubmission(std::int64_t id) {
    SqlRows rows = Read(Q_REPLAY_GET, {id});
    if (rows.Empty()) return std::nullopt;
    const auto& row = rows.rows[0];
    return std::pair{Submission{rows.Int(0, 0), row[1], rows.Int(0, 2), row[3], row[4]}, row[5]};
}

std::vector<Submission> ServiceStore::PendingSubmissions(const std::string& player,
                                                         const std::string& board) {
    SqlRows rows = Read(Q_REPLAY_PENDING_LIST, {player, board, std::int64_t(MAX_PENDING_PER_PLAYER)});
    std::vector<Submission> list;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        list.push_back({rows.Int(r, 0), rows.rows[r][1], rows.Int(r, 2), rows.rows[r][3], rows.rows[r][4]});
    return list;
}

std::optional<PendingReplay> ServiceStore::ClaimReplay(const std::string& gameVersion,
                                                       const std::string& worker, std::int64_t nowMs,
                                                       std::int64_t leaseMs) {
    return InTransaction(true, [&](StorageSession& s) -> std::optional<PendingReplay> {
        s.Run(Q_REPLAY_GIVE_UP, {nowMs, std::int64_t{MAX_REPLAY_ATTEMPTS}});
        SqlRows rows = s.Run(
            Q_REPLAY_CLAIM, {gameVersion, worker, nowMs + leaseMs, nowMs, std::int64_t{MAX_REPLAY_ATTEMPTS}});
        if (rows.Empty()) return std::nullopt;
        const auto& row = rows.rows[0];
        return PendingReplay{rows.Int(0, 0),      row[1], row[2], rows.Int(0, 3),
                             int(rows.Int(0, 4)), row[5], row[6]};
    });
}

std::optional<Submission> ServiceStore::RankReplay(const BoardLayout& board, std::int64_t id,
                                                   const std::string& worker, std::int64_t nowMs) {
    // The replay settled and its score reported in one transaction: a reader sees the game either pending
    // or on the board, never both nor neither, and a verifier that dies leaves it pending.
    return InTransaction(true, [&](StorageSession& s) -> std::optional<Submission> {
        SqlRows settled = s.Run(Q_REPLAY_FINISH, {id, worker, std::string("ranked"), std::string(), nowMs});
        if (settled.Empty()) return std::nullopt;
        const std::string player = settled.rows[0][1];
        const std::int64_t score = settled.Int(0, 2), key = board.Key(score);
        SqlRows found = s.Run(Q_SCORE, {board.config.id, player});
        const bool had = !found.Empty();
        const std::int64_t oldKey = had ? found.Int(0, 1) : 0;
        if (!had || key < oldKey) {
            SqlRows changed =
                had ? s.Run(Q_IMPROVE_SCORE, {board.config.id, player, score, key, nowMs, oldKey})
                    : s.Run(Q_INSERT_SCORE, {board.config.id, player, score, key, nowMs});
            // Another report of the player came first: the whole transaction again, on what it wrote.
            if (changed.Empty()) throw StorageError("a report of the same player came first", true);
            std::map<std::pair<int, std::int64_t>, std::int64_t> deltas;
            for (int shift : board.shifts) {
                deltas[{shift, key >> shift}] += 1;
                if (had) deltas[{shift, oldKey >> shift}] -= 1;
            }
            std::vector<SqlValue> values = {board.config.id};
            for (const auto& [at, delta] : deltas)
                if (delta != 0)
                    values.insert(values.end(), {std::int64_t{at.first}, at.second, Shard(at.first), delta});
            const int rows = static_cast<int>(values.size() / 4);
            if (rows > 0) s.Run(Q_ADD_COUNTS + rows - 1, values);
        }
        return Submission{id, settled.rows[0][0], score, "ranked", ""};
    });
}

std::optional<Submission> ServiceStore::FinishReplay(std::int64_t id, const std::string& worker,
                                                     const std::string& state, const std::string& verdict,
                                                     std::int64_t nowMs) {
    return InTransaction(true, [&](StorageSession& s) -> std::optional<Submission> {
        SqlRows rows = s.Run(Q_REPLAY_FINISH, {id, worker, state, verdict, nowMs});
        if (rows.Empty()) return std::nullopt;
        return Submission{id, rows.rows[0][0], rows.Int(0, 2), state, verdict};
    });
}

void ServiceStore::ReleaseReplay(std::int64_t id, const std::string& worker) {
    InTransaction(true, [&](StorageSession& s) {
        s.Run(Q_REPLAY_RELEASE, {id, worker});
        return 0;
    });
}

std::vector<ReplayBacklog> ServiceStore::Backlog() {
    SqlRows rows = Read(Q_REPLAY_BACKLOG, {});
    std::vector<ReplayBacklog> list;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        list.push_back({rows.rows[r][0], rows.Int(r, 1), rows.Int(r, 2)});
    return list;
}

std::optional<std::string> ServiceStore::RankedReplay(const std::string& board, const std::string& player) {
    SqlRows rows = Read(Q_REPLAY_RANKED, {board, player});
    if (rows.Empty()) return std::nullopt;
    return rows.rows[0][0];
}

}  // namespace gameservices
