// ServiceStore runs the services' queries (ServiceQueries.h) on a Storage, in transactions; where the
// backend groups commits, its writes go through GroupCommit. It trusts its arguments: GameServices
// validates them first.
//
// Ranks without counting the board: besides the scores themselves each board keeps counts of entries
// per bucket of its sort key (0 = best) at a few levels of coarseness (bucket = key >> shift, shifts
// 0, 4, 8, ... while a level still has 16 buckets or more). The number of entries better than a key is
// the sum of the top level's buckets before the key's, plus at each finer level the buckets before the
// key's within the key's parent bucket: at most 15 buckets a level, whatever the board's size (schema
// version 3; the first release counted in sixty-fours, up to 63 buckets a level).
// A score report changes only the buckets the entry leaves and enters, in the same transaction as the
// score, always in (level, bucket) order so concurrent reports never deadlock. The counts of the wide
// buckets, which many reports change, are split over a few shard rows (the backend says how many at most;
// readers sum them), so that concurrent reports on a database with row locks (PostgreSQL) rarely wait for
// the same row while its commit reaches the disk; a fine bucket keeps one row, so a rank reads few.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GroupCommit.h"
#include "gameservices/GameServices.h"
#include "gameservices/ServiceTypes.h"
#include "gameservices/Storage.h"

namespace gameservices {

struct BoardLayout {
    BoardConfig config;
    std::vector<int> shifts;               // finest first, always starting with 0
    static constexpr int FANOUT_BITS = 4;  // each level's buckets are 16 of the level below

    explicit BoardLayout(BoardConfig config);
    std::int64_t Key(std::int64_t score) const;  // 0 = the best possible score
};

struct PlayerRecord {
    std::string tokenHash;  // raw SHA-256 of the token's secret
    std::string displayName;
};

struct ScoreRecord {
    std::int64_t score = 0;
    std::int64_t key = 0;
    std::int64_t achievedMs = 0;
    std::string displayName;
};

// A rank asked by a player: the asker's token hash (nothing when no such player) and the entry asked
// about with its rank (nothing when it has no score on the board).
struct CallerAndRank;

// A player (nothing when unknown) and its entry on a board (nothing when it has none).
struct PlayerAndScore {
    std::optional<PlayerRecord> player;
    std::optional<ScoreRecord> score;
};

struct ReportOutcome {
    bool improved = false;  // the score became the player's best (or first)
    std::int64_t bestScore = 0;
    std::int64_t bestKey = 0;
    bool ranked = false;  // the report also answered the best's rank and the board's total
    std::int64_t rank = 0, total = 0;
};

struct ScoreRank {
    ScoreRecord record;
    std::int64_t rank = 0;
    std::int64_t total = 0;
};

struct CallerAndRank {
    std::optional<std::string> callerTokenHash;
    std::optional<ScoreRank> rank;
};

class ServiceStore {
public:
    explicit ServiceStore(std::unique_ptr<Storage> storage);

    std::string Kind() const { return storage->Kind(); }
    PoolUse Use() const { return storage->Use(); }
    void Ping();

    // Whether rate limits live in this database (PostgreSQL, which several servers share), rather than
    // in the one server a SQLite file has.
    bool KeepsRateLimits() const;
    // Takes a token from the key's bucket (refilled at perSecond up to burst); false when none is left.
    // Outside a transaction: it commits on its own, without waiting for the disk.
    bool TakeRateToken(const std::string& key, double perSecond, double burst);

    void InsertPlayer(const std::string& id, const std::string& tokenHash, std::int64_t nowMs);
    std::optional<PlayerRecord> FindPlayer(const std::string& id);
    bool SetDisplayName(const std::string& id, const std::string& name);

    std::optional<ScoreRecord> FindScore(const BoardLayout& board, const std::string& player);
    // The player and its entry in one round trip (a report's first look).
    PlayerAndScore FindPlayerAndScore(const BoardLayout& board, const std::string& player);
    // firstLook: the player's entry as just read, saving the first read of it.
    ReportOutcome ReportScore(const BoardLayout& board, const std::string& player, std::int64_t score,
                              std::int64_t nowMs, const std::optional<ScoreRecord>* firstLook = nullptr);
    // 1 + the entries with a better key, and (withTotal) the entries of the board, in one statement.
    std::pair<std::int64_t, std::int64_t> RankAndTotal(const BoardLayout& board, std::int64_t key,
                                                       bool withTotal = true);
    std::int64_t RankOfKey(const BoardLayout& board, std::int64_t key);
    // The asking player's token hash, and the player's entry, its rank and the board's total, in one round
    // trip where the board has few levels.
    CallerAndRank FindScoreAndRank(const BoardLayout& board, const std::string& player,
                                   const std::string& caller);
    std::vector<BoardEntry> Top(const BoardLayout& board, std::int64_t count);
    std::vector<BoardEntry> Around(const BoardLayout& board, const std::string& player,
                                   const ScoreRecord& own, std::int64_t count);

    std::optional<Slot> FindSlot(const std::string& player, const std::string& name, bool withData);
    std::int64_t SlotCount(const std::string& player);
    // The new version when accepted, nothing when the base version is stale.
    std::optional<std::int64_t> WriteSlot(const std::string& player, const SlotWrite& write,
                                          std::int64_t nowMs);

    void InsertEvents(const std::string& player, const std::vector<AnalyticsEvent>& events,
                      const std::vector<std::string>& days, std::int64_t nowMs);
    void InsertCrashReports(const std::string& player, const std::vector<CrashReport>& reports,
                            const std::vector<std::string>& days, const std::vector<std::string>& keys,
                            std::int64_t nowMs);
    std::vector<EventCount> CountEvents(const std::string& fromDay, const std::string& toDay);

    // Replays. A new pending one (its id), or 0 when the player already has the most pending.
    std::int64_t InsertReplay(const std::string& player, const ScoreSubmission& submission,
                              std::int64_t nowMs, const std::string& state);
    // A submission and its player.
    std::optional<std::pair<Submission, std::string>> FindSubmission(std::int64_t id);
    std::vector<Submission> PendingSubmissions(const std::string& player, const std::string& board);
    // The oldest pending replay of the version nobody holds, held by worker until nowMs + leaseMs.
    std::optional<PendingReplay> ClaimReplay(const std::string& gameVersion, const std::string& worker,
                                             std::int64_t nowMs, std::int64_t leaseMs);
    // Settles a replay the worker holds ("ranked" or "refused"); nothing when it no longer holds it.
    std::optional<Submission> FinishReplay(std::int64_t id, const std::string& worker,
                                           const std::string& state, const std::string& verdict,
                                           std::int64_t nowMs);
    // Hands a claim back untouched (its verifier stopped before the end), as if never claimed.
    void ReleaseReplay(std::int64_t id, const std::string& worker);
    // Settles a held replay as ranked and keeps its score as the player's best when it is better, in one
    // transaction; nothing when the worker no longer holds it.
    std::optional<Submission> RankReplay(const BoardLayout& board, std::int64_t id, const std::string& worker,
                                         std::int64_t nowMs);
    std::vector<ReplayBacklog> Backlog();
    // The replay behind the player's entry on the board.
    std::optional<std::string> RankedReplay(const std::string& board, const std::string& player);

    void Import(const BoardLayout& board, const std::vector<GameServices::ImportRow>& rows,
                const std::vector<std::string>& tokenHashes, std::int64_t nowMs);

private:
    // Runs body in a transaction, again when the engine says a retry may succeed. Where the backend
    // groups commits (SQLite), writes share a transaction with the writes waiting beside them.
    template <class Body>
    auto InTransaction(bool write, Body body);
    std::int64_t Shard(int shift);  // the shard row a report changes at a level
    SqlRows Read(int query, const std::vector<SqlValue>& params);
    // One statement on its own (its own transaction), again while the engine says a retry may succeed.
    SqlRows RunWithRetries(int query, const std::vector<SqlValue>& params);
    std::vector<BoardEntry> Entries(const BoardLayout& board, const SqlRows& rows, bool reversed);

    std::unique_ptr<Storage> storage;
    GroupCommit group;
};

}  // namespace gameservices
