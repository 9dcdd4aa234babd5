// GameServices is the game-services component: anonymous players with a bearer token, the leaderboards,
// the saved-game slots and the analytics / crash-report sink, on a Storage (SQLite or PostgreSQL).
// The game embeds it (a SQLite file in its data folder, nothing to start, works offline) and the server
// purrfall-services puts it behind HTTP; both answer the same calls with the same rules, because the
// rules live here: every argument is validated (a BadRequest/TooLarge names the field, nothing is
// stored), every player call checks the token (Unauthorized) and the owner (Forbidden), a storage failure
// is Unavailable and changes nothing. No call throws.
//
// Thread-safe: any number of threads may call at once; each call holds one storage session. The object
// keeps no state of its own (rate limits live in a shared PostgreSQL database, or beside the one server
// of a SQLite file), so several servers may share one PostgreSQL database.
// A call that answers Ok after a write has committed it durably.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gameservices/ServiceTypes.h"
#include "gameservices/Storage.h"

namespace gameservices {

class ServiceStore;

struct ServicesConfig {
    // The boards players may report to. Their bounds must not change once scores exist (the rank
    // structure is laid out by them).
    std::vector<BoardConfig> boards;
    // Calls per second and burst a token may make; 0 = no limit (the embedded form).
    double rateLimitPerSecond = 0;
    double rateLimitBurst = 0;
    // SHA-256 (hex) of the maker's admin token, which alone may read the event counts; empty = nobody.
    std::string adminTokenSha256;
    // A submitted score is ranked at once, its replay kept unchecked: for services nobody verifies (a test
    // harness, an import), never for players' games.
    bool trustScores = false;
    // The services' clock in ms since 1970 UTC (tests replace it).
    std::function<std::int64_t()> clock;
};

// The four boards of the game, one per mode: normal, speed and min count points (higher is better);
// score mode counts the whole milliseconds taken to reach the target (lower is better). The maker's
// configuration names them; these are the ids the game ships with.
std::vector<BoardConfig> DefaultBoards();

// Parses a board list: [{"id": "...", "order": "higher"|"lower", "min": 0, "max": 100000}, ...].
// Throws std::invalid_argument naming the fault.
std::vector<BoardConfig> ParseBoards(const std::string& json);

// SHA-256 of a text, lower-case hex (for the admin token's setting).
std::string Sha256Hex(const std::string& text);

class GameServices {
public:
    // Creates the schema if the database is new. Throws StorageError when the database cannot be used
    // and std::invalid_argument for a bad configuration; nothing throws after construction.
    GameServices(std::unique_ptr<Storage> storage, ServicesConfig config);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Players. A token is "<playerId>.<secret>" (a 256-bit random secret); only its hash is stored and
    // it is compared in constant time.
    Result<PlayerCredentials> CreatePlayer();
    // The player the token belongs to (Unauthorized when none; RateLimited over the token's rate).
    Result<std::string> Authenticate(const std::string& token);
    Result<Player> GetPlayer(const std::string& token, const std::string& playerId);
    // 1..32 code points of valid UTF-8, no control characters, not only spaces; "" clears the name.
    Result<Player> SetDisplayName(const std::string& token, const std::string& playerId,
                                  const std::string& name);

    // Leaderboards.
    const std::vector<BoardConfig>& Boards() const;
    // Keeps the better of the reported score and the player's best; answers the rank after the report.
    Result<ScoreResult> ReportScore(const std::string& token, const std::string& playerId,
                                    const std::string& board, std::int64_t score);
    // Any signed-in player may read any player's rank. NotFound when the player has no score there.
    Result<RankInfo> GetRank(const std::string& token, const std::string& playerId, const std::string& board);
    // The first count (1..100) entries, best first.
    Result<std::vector<BoardEntry>> GetTop(const std::string& token, const std::string& board,
                                           std::int64_t count);
    // Up to count (1..100) entries before the player, the player, and up to count after, in board order.
    Result<std::vector<BoardEntry>> GetAround(const std::string& token, const std::string& playerId,
                                              const std::string& board, std::int64_t count);

    // Scores with their replays. A submitted score is kept pending, not ranked, until a verifier replays
    // its game and reproduces it (FinishReplay). Bounds as ReportScore's; the replay 1 byte..1 MiB; the game
    // version 1..32 of [A-Za-z0-9._+-]; at most 8 pending games a player (RateLimited beyond).
    Result<Submission> SubmitScore(const std::string& token, const std::string& playerId,
                                   const ScoreSubmission& submission);
    // One of the player's own submissions (NotFound for another's).
    Result<Submission> GetSubmission(const std::string& token, const std::string& playerId, std::int64_t id);
    // The player's games on a board still waiting for their check, newest first.
    Result<std::vector<Submission>> PendingSubmissions(const std::string& token, const std::string& playerId,
                                                       const std::string& board);
    // The replay behind an entry of a board (any signed-in player may watch any ranked game).
    Result<std::string> RankedReplay(const std::string& token, const std::string& board,
                                     const std::string& playerId);

    // The verifiers' side (trusted callers: a worker process on the database, the embedded services).
    // Claims the oldest pending replay of gameVersion for leaseMs (nothing when none waits); claims that ran
    // out are claimed again, and a replay claimed MAX_REPLAY_ATTEMPTS times without an answer is refused.
    Result<std::optional<PendingReplay>> ClaimReplay(const std::string& gameVersion,
                                                     const std::string& worker, std::int64_t leaseMs);
    // Settles a claimed replay: reproduced ranks its score (keeping the better, as ReportScore does), else
    // it is refused and kept. NotFound when the worker no longer holds the claim.
    Result<Submission> FinishReplay(std::int64_t id, const std::string& worker, const ReplayVerdict& verdict);
    // Hands back a claim whose check was stopped before its end (the app quit): the replay waits again.
    Result<bool> ReleaseReplay(std::int64_t id, const std::string& worker);
    // Pending replays per game version.
    Result<std::vector<ReplayBacklog>> Backlog();

    // Saved-game slots (only the owner). Names: 1..64 of [A-Za-z0-9_.-]; at most 8 per player.
    // Open answers the description of the slot (exists = false, version 0 for a new one).
    Result<SlotInfo> OpenSlot(const std::string& token, const std::string& playerId, const std::string& name);
    Result<Slot> ReadSlot(const std::string& token, const std::string& playerId, const std::string& name);
    // Accepted only if write.baseVersion is the slot's current version (0 for a slot never written): the
    // slot then gets version + 1 and the services' time. Otherwise Conflict, with value = the slot as it
    // stands (the winning version) and nothing written; the writer may read it, or write again on top
    // of it. Payload at most 1 MiB.
    Result<SlotInfo> WriteSlot(const std::string& token, const std::string& playerId, const SlotWrite& write);

    // Events and crash reports of the token's player; a batch is stored whole or not at all.
    Result<std::int64_t> PostEvents(const std::string& token, const std::vector<AnalyticsEvent>& events);
    Result<std::int64_t> PostCrashReports(const std::string& token, const std::vector<CrashReport>& reports);
    // Counts per event name and UTC day within [fromDay, toDay] ("yyyy-MM-dd", at most 366 days), for the
    // holder of the admin token.
    Result<std::vector<EventCount>> CountEvents(const std::string& adminToken, const std::string& fromDay,
                                                const std::string& toDay);

    Result<HealthInfo> Health();
    // What the database answered at this thread's last Unavailable (for the operator's log; it never
    // holds a call's parameters).
    static std::string LastStorageFailure();
    // The database's connection pool: its size, connections open and leased now, leases that waited.
    PoolUse DatabasePoolUse() const;

    // Takes one request from the bucket named key (refilled at perSecond, holding at most burst): Ok
    // true when taken, false when the bucket is empty. The buckets live where every server on the
    // database sees them (PostgreSQL: a table; SQLite, which one server uses: this process). Player
    // tokens are limited this way inside every call ("token:" keys); the server limits other things
    // (new players per address) through it.
    Result<bool> TakeRequest(const std::string& key, double perSecond, double burst);

    // Loads many entries at once (a migration, a benchmark's board): each gets a new player with the
    // given token secret and its score. Not rate limited; rows must be new players.
    struct ImportRow {
        std::string playerId;
        std::string secret;
        std::int64_t score = 0;
    };
    Result<std::int64_t> ImportScores(const std::string& board, const std::vector<ImportRow>& rows);

private:
    // A token's two halves: the player id and the secret, both of the right length and hex.
    struct TokenParts {
        std::string playerId;
        std::string secret;
    };
    static std::optional<TokenParts> SplitToken(const std::string& token);
    // The token's player when the secret matches the stored hash (nothing: no such player) and the token
    // is within its rate; Unauthorized or RateLimited otherwise.
    Result<std::string> Admit(const TokenParts& token, const std::optional<std::string>& storedHash);
    const BoardConfig* FindBoard(const std::string& id) const;
    bool TakeRateToken(const std::string& key, double perSecond, double burst);
    std::int64_t Now() const;

    std::unique_ptr<ServiceStore> store;
    ServicesConfig config;
    std::mutex rateMutex;
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point at;
    };
    std::unordered_map<std::string, Bucket> rateBuckets;
};

}  // namespace gameservices
