// The values the game services exchange with a game: players, leaderboard entries, saved-game slots,
// analytics events and crash reports, and the outcome of every call. Shared by the in-process services
// (GameServices), the HTTP server in front of them and the HTTP client a remote game uses, so that the
// three answer in the same terms.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gameservices {

// What became of a call. Every status but Ok comes with the name of the offending field (when one is to
// blame) and a short message for a developer; the server turns them into the HTTP statuses noted here.
enum class Status {
    Ok,            // 200 (201 for a created player)
    BadRequest,    // 400: a field is missing, of the wrong type, malformed or out of bounds
    Unauthorized,  // 401: no token, or a token that belongs to nobody
    Forbidden,     // 403: a valid token asking for someone else's data
    NotFound,      // 404: no such board, player entry or slot
    Conflict,      // 409: a slot write based on a version that is no longer the newest
    TooLarge,      // 413: a payload or batch over its limit
    RateLimited,   // 429: too many calls for this token; try again later
    Unavailable,   // 503: the storage (or, for a client, the network) failed; nothing was changed
};

// The HTTP status a Status is served as, and back (a client maps what it received).
int HttpStatusOf(Status status);
Status StatusOfHttp(int httpStatus);
const char* StatusName(Status status);

template <class T>
struct Result {
    Status status = Status::Ok;
    std::string field;    // the field at fault, empty when none is
    std::string message;  // for developers; never contains a token or a payload
    T value{};            // valid when Ok; for Conflict the winning state (see WriteSlot)

    bool IsOk() const { return status == Status::Ok; }
};

template <class T>
Result<T> Fail(Status status, std::string field, std::string message) {
    Result<T> result;
    result.status = status;
    result.field = std::move(field);
    result.message = std::move(message);
    return result;
}

// A new anonymous player: the token is shown once, here; the services keep only its hash.
struct PlayerCredentials {
    std::string playerId;
    std::string token;  // "<playerId>.<secret>", the bearer token of every later call
};

struct Player {
    std::string playerId;
    std::string displayName;  // empty until the player sets one
};

// A leaderboard as configured by the maker. Scores are whole numbers within [minScore, maxScore]:
// points for the point modes, whole milliseconds for the timed mode (lower is better there).
struct BoardConfig {
    std::string id;
    bool lowerIsBetter = false;
    std::int64_t minScore = 0;
    std::int64_t maxScore = 0;
};

// One line of a leaderboard. Equal scores share a rank; among them the earlier score is listed first.
struct BoardEntry {
    std::int64_t rank = 0;  // 1 = first
    std::string playerId;
    std::string displayName;
    std::int64_t score = 0;
};

// A player's standing on a board.
struct RankInfo {
    std::int64_t rank = 0;   // 1 = first; players with equal scores share it
    std::int64_t total = 0;  // entries on the board
    std::int64_t score = 0;  // the player's best
};

// The answer to a score report: the best kept for the player and where it stands now.
struct ScoreResult {
    bool improved = false;  // the reported score replaced the player's best (or was the first)
    RankInfo rank;
};

// A saved-game slot's description, without its payload.
struct SlotInfo {
    std::string name;
    bool exists = false;
    std::int64_t version = 0;       // 0 when the slot was never written; +1 on every accepted write
    std::int64_t savedAtMs = 0;     // the services' clock at the accepted write, ms since 1970 UTC
    std::string description;        // the writer's text (the game shows it as the time of the save)
    std::int64_t playedTimeMs = 0;  // the writer's played time
    std::int64_t size = 0;          // payload bytes
};

struct Slot {
    SlotInfo info;
    std::string data;  // the opaque payload, bytes
};

// A write to a slot. baseVersion is the version the writer last read (0 for "I saw no slot"); the write is
// accepted only if it is still the newest, so the later of two writers never silently overwrites the other.
struct SlotWrite {
    std::string name;
    std::int64_t baseVersion = 0;
    std::string description;
    std::int64_t playedTimeMs = 0;
    std::string data;
};

// One analytics event: a name and one integer parameter. timeMs is the device's clock when it happened
// (0 = now); the services file it under the UTC day of that time when it is plausible, else of receipt.
struct AnalyticsEvent {
    std::string name;
    std::int64_t value = 0;
    std::int64_t timeMs = 0;
};

struct CrashReport {
    std::string message;
    std::string stack;
    bool fatal = false;
    std::map<std::string, std::string> keys;  // the crash reporter's custom keys
    std::int64_t timeMs = 0;
};

// The maker's look at the events: how many arrived per name and UTC day ("yyyy-MM-dd").
struct EventCount {
    std::string name;
    std::string day;
    std::int64_t count = 0;
};

struct HealthInfo {
    bool storageOk = false;
    std::string storage;  // "sqlite" or "postgresql"
};

// A game's score sent with the replay of the game. The services keep it pending until a verifier plays the
// replay and reproduces the score, the mode (its board) and the end cause; only then is it ranked.
struct ScoreSubmission {
    std::string board;
    std::int64_t score = 0;
    int endCause = 0;         // how the game ended: 1 ordinary, 2 the drop clock ran out, 3 a failed game
    std::string gameVersion;  // the version of the game that played it: only its verifiers replay it
    std::string replay;       // the replay's bytes, opaque to the services
};

// What became of a submitted score.
struct Submission {
    std::int64_t id = 0;
    std::string board;
    std::int64_t score = 0;
    std::string state;    // "pending", "ranked" or "refused"
    std::string verdict;  // for a refused one, why (the verifier's words)
};

// A pending replay as a verifier claims it.
struct PendingReplay {
    std::int64_t id = 0;
    std::string board;
    std::string playerId;
    std::int64_t score = 0;
    int endCause = 0;
    std::string gameVersion;
    std::string replay;
};

// A verifier's finding: reproduced ranks the score; anything else refuses it (kept for the operator).
struct ReplayVerdict {
    bool reproduced = false;
    bool stopped = false;  // the check was stopped before its end: no verdict, the replay waits again
    std::string message;   // why not, for the operator (at most 512 characters are kept)
};

// Pending replays of one game version (the operator keeps a verifier of every version listed).
struct ReplayBacklog {
    std::string gameVersion;
    std::int64_t pending = 0;
    std::int64_t oldestMs = 0;
};

// The limits every call is held to, in process and over HTTP alike.
inline constexpr std::size_t MAX_DISPLAY_NAME_CHARS = 32;   // code points
inline constexpr std::size_t MAX_SLOT_BYTES = 1024 * 1024;  // payload of one slot
inline constexpr std::size_t MAX_SLOTS_PER_PLAYER = 8;
inline constexpr std::size_t MAX_SLOT_NAME_CHARS = 64;
inline constexpr std::size_t MAX_SLOT_DESCRIPTION_CHARS = 256;
inline constexpr std::size_t MAX_EVENT_BATCH_BYTES = 256 * 1024;  // the body of one batch over HTTP
inline constexpr std::size_t MAX_EVENTS_PER_BATCH = 500;
inline constexpr std::size_t MAX_EVENT_NAME_CHARS = 64;
inline constexpr std::size_t MAX_CRASH_TEXT_BYTES = 16 * 1024;
inline constexpr std::size_t MAX_CRASH_KEYS = 32;
inline constexpr std::size_t MAX_LIST_COUNT = 100;            // entries of a top or around query
inline constexpr std::size_t MAX_REPLAY_BYTES = 1024 * 1024;  // one submitted game's replay
inline constexpr std::size_t MAX_PENDING_PER_PLAYER = 8;      // games of one player awaiting their check
inline constexpr int MAX_REPLAY_ATTEMPTS = 3;  // claims of one replay whose verifier never finished it

}  // namespace gameservices
