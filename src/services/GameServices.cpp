/*
 * Runs the game's online services: anonymous player accounts, score boards, save slots, event and
 * crash reports, and a storage health check. A player call first has its token split, checked
 * against the stored hash and charged to a rate limit, then its arguments are checked, and only
 * then does it read or write its data through the store. Failures travel back as a Result with a
 * status, a field and a message, and the status table turns the status into an HTTP code and a
 * name. The board list and other settings are checked once in the constructor, and later calls
 * rely on them. Shared state is the settings, the store, the in-memory rate buckets under their
 * mutex, and the text of the last storage failure.
 */
#include "gameservices/GameServices.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ServiceCalls.h"
#include "ServiceRules.h"
#include "ServiceStore.h"

namespace gameservices {
namespace {

const std::size_t SECRET_BYTES = 32;  // 256 bits
const std::int64_t DAY_MS = 86400000;

// Writes the high four bits first, so the byte 0xAF becomes "af". The digits are lowercase, which
// matters wherever the result is compared byte by byte, as CountEvents does.
std::string Hex(const unsigned char* data, std::size_t size) {
    static const char* DIGITS = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = DIGITS[data[i] >> 4];
        text[2 * i + 1] = DIGITS[data[i] & 15];
    }
    return text;
}

// Gives two digits for each random byte, so 32 bytes make 64 characters. A failed draw must throw:
// the buffer starts zeroed, and going on would hand out a predictable id or secret.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw StorageError("no random bytes", true);
    return Hex(buffer.data(), bytes);
}

// Returns the 32 raw digest bytes, not hex. They may include zero bytes, so the string is built
// with an explicit length and must never be handled as a C string.
std::string Sha256(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

}  // namespace

namespace {
// Each status with the HTTP status it is served as and its name in error bodies.
struct StatusRow {
    Status status;
    int http;
    const char* name;
};
// The last row doubles as the answer for a status not in the table, so new rows belong above
// Unavailable.
constexpr StatusRow STATUS_ROWS[] = {
    {Status::Ok, 200, "ok"},
    {Status::BadRequest, 400, "bad_request"},
    {Status::Unauthorized, 401, "unauthorized"},
    {Status::Forbidden, 403, "forbidden"},
    {Status::NotFound, 404, "not_found"},
    {Status::Conflict, 409, "conflict"},
    {Status::TooLarge, 413, "too_large"},
    {Status::RateLimited, 429, "rate_limited"},
    {Status::Unavailable, 503, "unavailable"},
};
const StatusRow& RowOf(Status status) {
    for (const StatusRow& row : STATUS_ROWS)
        if (row.status == status) return row;
    // Falls back to the last row, so a caller always gets a usable reference, and an unlisted
    // status is served as 503.
    return STATUS_ROWS[std::size(STATUS_ROWS) - 1];
}
}  // namespace

int HttpStatusOf(Status status) {
    return RowOf(status).http;
}

// Maps an HTTP code back to a status, the exact rows first and then by class. So 204 is Ok, 429 is
// RateLimited, 422 has no row and becomes BadRequest, and 302 or 502 becomes Unavailable.
Status StatusOfHttp(int http) {
    if (http >= 200 && http < 300) return Status::Ok;
    for (const StatusRow& row : STATUS_ROWS)
        if (row.http == http) return row.status;
    return http >= 400 && http < 500 ? Status::BadRequest : Status::Unavailable;
}

const char* StatusName(Status status) {
    return RowOf(status).name;
}

// The second value is the flag ParseBoards sets for the order "lower", so purrfall.score ranks
// small results first and the other three rank large ones first. The last two values are the
// lowest and highest score accepted.
std::vector<BoardConfig> DefaultBoards() {
    // Points: a long game scores in the thousands; the ceiling only bounds nonsense. Time: up to a day.
    return {{"purrfall.normal", false, 0, 100000000},
            {"purrfall.speed", false, 0, 100000000},
            {"purrfall.min", false, 0, 100000000},
            {"purrfall.score", true, 0, 86400000}};
}

// Reads boards from a JSON array and throws invalid_argument at the first fault, so a partly read
// list is never returned. Only shape and order are checked here; id length and the min and max
// range are left to the constructor.
std::vector<BoardConfig> ParseBoards(const std::string& text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // nlohmann says where: "parse error at line 3, column 1: ... unexpected end of input".
        std::string what = error.what();
        // The library puts a bracketed exception tag before its message. That tag spells
        // parse_error with an underscore, so searching for the words with a space finds the
        // readable part.
        std::size_t at = what.find("parse error");
        throw std::invalid_argument("boards: not valid JSON (cut short?): " +
                                    (at == std::string::npos ? what : what.substr(at)));
    }
    if (!json.is_array()) throw std::invalid_argument("boards: expected a JSON array");
    std::vector<BoardConfig> boards;
    for (const auto& item : json) {
        // The contains tests must come before the lookups, because operator[] on a const JSON
        // object requires the key to exist. A bound written as 10.0 is refused, since it parses as
        // a float and not as an integer.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() || !item.contains("order") ||
            !item.contains("min") || !item.contains("max") || !item["min"].is_number_integer() ||
            !item["max"].is_number_integer())
            throw std::invalid_argument("boards: each board needs id, order, min and max");
        BoardConfig board{item["id"].get<std::string>(), item["order"] == "lower",
                          item["min"].get<std::int64_t>(), item["max"].get<std::int64_t>()};
        // An order that is not a string equals neither word, so it is refused here too. The board
        // built just above is dropped by the throw.
        if (item["order"] != "lower" && item["order"] != "higher")
            throw std::invalid_argument("boards: order is \"higher\" or \"lower\"");
        boards.push_back(board);
    }
    return boards;
}

std::string Sha256Hex(const std::string& text) {
    std::string digest = Sha256(text);
    return Hex(reinterpret_cast<const unsigned char*>(digest.data()), digest.size());
}

// Takes ownership of the storage and throws invalid_argument on a bad board, so an object that
// exists has a usable clock and checked boards.
GameServices::GameServices(std::unique_ptr<Storage> storage, ServicesConfig settings)
    : config(std::move(settings)) {
    // A clock given in the settings is kept, which lets a caller control time. The default gives
    // milliseconds since the Unix epoch, the unit that DAY_MS and the event times are compared in.
    if (!config.clock)
        config.clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    for (const BoardConfig& board : config.boards) {
        if (board.id.empty() || board.id.size() > 64 || CountPrintable(board.id) < 0)
            throw std::invalid_argument("board id must be 1..64 printable characters");
        // The range must hold at least two scores and no negative ones: 0 to 1 passes, while 5 to
        // 5 is refused.
        if (board.minScore < 0 || board.maxScore <= board.minScore)
            throw std::invalid_argument("board " + board.id + ": needs 0 <= min < max");
    }
    store = std::make_unique<ServiceStore>(std::move(storage));
}

// Defined here, where ServiceStore.h is included, because destroying the owned store needs its
// complete type.
GameServices::~GameServices() = default;

std::int64_t GameServices::Now() const {
    return config.clock();
}

// Returns a pointer into config.boards, or null for an unknown id. The pointer holds only while
// that vector is left unchanged. If two boards share an id, the first one wins.
const BoardConfig* GameServices::FindBoard(const std::string& id) const {
    for (const BoardConfig& board : config.boards)
        if (board.id == id) return &board;
    return nullptr;
}

const std::vector<BoardConfig>& GameServices::Boards() const {
    return config.boards;
}

// Token bucket: a key starts with a full bucket, gains perSecond tokens each second up to burst,
// and pays one token per call. Returns false when less than one token is left. A rate of zero or
// less turns the limit off.
bool GameServices::TakeRateToken(const std::string& key, double perSecond, double burst) {
    if (perSecond <= 0) return true;
    // A cap below 1 would never let a bucket hold a whole token, and every call would be refused.
    burst = std::max(burst, 1.0);
    // When the store keeps the limits itself, the local buckets and their mutex are not touched.
    if (store->KeepsRateLimits()) return store->TakeRateToken(key, perSecond, burst);
    // The steady clock keeps refills correct when the system time is changed.
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(rateMutex);
    // Forget buckets that have long been full again, so the table stays small.
    if (rateBuckets.size() > 100000) {
        // The iterator moves on through erase's return value, since erasing invalidates the one
        // passed in. A key dropped after ten idle minutes starts again with a full bucket on its
        // next call.
        for (auto it = rateBuckets.begin(); it != rateBuckets.end();)
            it = now - it->second.at > std::chrono::seconds(600) ? rateBuckets.erase(it) : std::next(it);
    }
    // Leaves an existing bucket as it is; only a new key gets the full burst and so skips the
    // refill below.
    auto [it, inserted] = rateBuckets.try_emplace(key, Bucket{burst, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        double seconds = std::chrono::duration<double>(now - bucket.at).count();
        // With 2 tokens a second and a burst of 5, an empty bucket holds 3 after 1.5 seconds and 2
        // once this call has paid. After 10 seconds it would hold 5, not 20.
        bucket.tokens = std::min(burst, bucket.tokens + seconds * perSecond);
        bucket.at = now;
    }
    // A refused call pays nothing, and the fraction refilled so far stays in the bucket, so steady
    // retries still get through in time.
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

// Being refused is not a failure here: the result is Ok with the value false, so callers must look
// at the value as well as the status. Guarded is needed because the limiter may go to the store.
Result<bool> GameServices::TakeRequest(const std::string& key, double perSecond, double burst) {
    return Guarded<bool>([&] { return Ok(TakeRateToken(key, perSecond, burst)); });
}

// The token is the player id, a dot and the secret in hex, 32 + 1 + 64 = 97 characters. Only the
// hash of the secret is stored, so this return value is the one chance to hand the token out.
Result<PlayerCredentials> GameServices::CreatePlayer() {
    return Guarded<PlayerCredentials>([&] {
        PlayerCredentials credentials;
        credentials.playerId = RandomHex(PLAYER_ID_BYTES);
        std::string secret = RandomHex(SECRET_BYTES);
        // The hash covers the hex text of the secret, not its raw bytes. Admit hashes the same
        // text, so the two must change together.
        store->InsertPlayer(credentials.playerId, Sha256(secret), Now());
        credentials.token = credentials.playerId + "." + secret;
        return Ok(credentials);
    });
}

// Accepts only the exact shape CreatePlayer builds: 97 characters with the first dot at index 32
// and hex on both sides. Anything else gives nullopt, which lets callers refuse it without asking
// the store.
std::optional<GameServices::TokenParts> GameServices::SplitToken(const std::string& token) {
    const std::size_t dot = token.find('.');
    if (token.size() != PLAYER_ID_BYTES * 2 + 1 + SECRET_BYTES * 2 || dot != PLAYER_ID_BYTES * 2 ||
        !IsHex(token.substr(0, dot)) || !IsHex(token.substr(dot + 1)))
        return std::nullopt;
    return TokenParts{token.substr(0, dot), token.substr(dot + 1)};
}

// Decides whether a split token belongs to its player, given the hash the caller has already read,
// or nullopt when no such player was found. Taking the hash as an argument lets ReportScore and
// GetRank fetch it together with their own data.
Result<std::string> GameServices::Admit(const TokenParts& token,
                                        const std::optional<std::string>& storedHash) {
    std::string presented = Sha256(token.secret);
    // Compare hashes of equal length in constant time; an unknown player compares against zeros so
    // the answer takes the same time either way.
    std::string stored = storedHash ? *storedHash : std::string(presented.size(), '\0');
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    // The closing storedHash test refuses an unknown player whatever the comparison gave.
    bool match = stored.size() == presented.size() &&
                 CRYPTO_memcmp(stored.data(), presented.data(), presented.size()) == 0 && storedHash;
    if (!match) return Fail<std::string>(Status::Unauthorized, "token", "unknown token");
    // Charged only after the secret matched, so requests with a wrong secret cannot use up the
    // player's allowance. The burst is raised to at least one second's worth: a rate of 20 with a
    // burst of 5 allows 20 at once.
    if (!TakeRateToken("token:" + token.playerId, config.rateLimitPerSecond,
                       std::max(config.rateLimitBurst, config.rateLimitPerSecond)))
        return Fail<std::string>(Status::RateLimited, "token", "too many requests; slow down");
    return Ok(token.playerId);
}

Result<std::string> GameServices::Authenticate(const std::string& token) {
    return Guarded<std::string>([&]() -> Result<std::string> {
        std::optional<TokenParts> parts = SplitToken(token);
        if (!parts) return Fail<std::string>(Status::Unauthorized, "token", "missing or malformed token");
        std::optional<PlayerRecord> player = store->FindPlayer(parts->playerId);
        return Admit(*parts, player ? std::optional<std::string>(player->tokenHash) : std::nullopt);
    });
}

Result<Player> GameServices::GetPlayer(const std::string& token, const std::string& playerId) {
    PURRFALL_OWNER_OR_FAIL(Player)
    return Guarded<Player>([&]() -> Result<Player> {
        std::optional<PlayerRecord> record = store->FindPlayer(playerId);
        if (!record) return Fail<Player>(Status::NotFound, "player_id", "no such player");
        return Ok(Player{playerId, record->displayName});
    });
}

Result<Player> GameServices::SetDisplayName(const std::string& token, const std::string& playerId,
                                            const std::string& name) {
    PURRFALL_OWNER_OR_FAIL(Player)
    long length = CountPrintable(name);
    // Must come before the cast to an unsigned size, where a negative result would turn into a
    // huge length and be reported as too long.
    if (length < 0)
        return Fail<Player>(Status::BadRequest, "display_name",
                            "not valid UTF-8 or holds control characters");
    if (static_cast<std::size_t>(length) > MAX_DISPLAY_NAME_CHARS)
        return Fail<Player>(Status::BadRequest, "display_name", "longer than 32 characters");
    // An empty name passes on purpose of the first test, while a name of one or more spaces and
    // nothing else is refused.
    if (!name.empty() && name.find_first_not_of(' ') == std::string::npos)
        return Fail<Player>(Status::BadRequest, "display_name", "only spaces");
    return Guarded<Player>([&]() -> Result<Player> {
        if (!store->SetDisplayName(playerId, name))
            return Fail<Player>(Status::NotFound, "player_id", "no such player");
        return Ok(Player{playerId, name});
    });
}

Result<ScoreResult> GameServices::ReportScore(const std::string& token, const std::string& playerId,
                                              const std::string& boardId, std::int64_t score) {
    // A sound report reads the player and its entry in one go; anything else takes the long way, which
    // answers each fault in its order (token, owner, board, bounds).
    const std::optional<TokenParts> parts = SplitToken(token);
    // From here on the local config is the board and hides the member holding the service
    // settings. It may be null until the test below has passed.
    const BoardConfig* config = FindBoard(boardId);
    if (!parts || parts->playerId != playerId || !config || score < config->minScore ||
        score > config->maxScore) {
        PURRFALL_OWNER_OR_FAIL(ScoreResult)
        if (!config) return Fail<ScoreResult>(Status::NotFound, "board", "no such board");
        return Fail<ScoreResult>(Status::BadRequest, "score", "outside the board's bounds");
    }
    return Guarded<ScoreResult>([&]() -> Result<ScoreResult> {
        BoardLayout board(*config);
        // The player's data is read before the token is proven, so nothing from it may be returned
        // or written until Admit has agreed.
        PlayerAndScore found = store->FindPlayerAndScore(board, playerId);
        Result<std::string> caller =
            Admit(*parts, found.player ? std::optional<std::string>(found.player->tokenHash) : std::nullopt);
        if (!caller.IsOk()) return Fail<ScoreResult>(caller.status, caller.field, caller.message);
        ScoreResult result;
        // Hands over the entry read above, so the store has the player's earlier score at hand.
        ReportOutcome outcome = store->ReportScore(board, playerId, score, Now(), &found.score);
        result.improved = outcome.improved;
        // The store may already have worked out the rank while saving; only when it has not is a
        // second query made, using the key of the best score.
        auto [rank, total] = outcome.ranked ? std::pair{outcome.rank, outcome.total}
                                            : store->RankAndTotal(board, outcome.bestKey);
        // Carries the player's best score, which need not be the one just reported.
        result.rank = {rank, total, outcome.bestScore};
        return Ok(result);
    });
}

Result<RankInfo> GameServices::GetRank(const std::string& token, const std::string& playerId,
                                       const std::string& boardId) {
    // The token's player and the rank come in one round trip; a bad token or board takes the long way.
    const std::optional<TokenParts> parts = SplitToken(token);
    const BoardConfig* config = FindBoard(boardId);
    // The player asked about may be someone other than the caller, so only the form of the id is
    // checked here and not who owns it.
    if (!parts || !ValidPlayerId(playerId) || !config) {
        PURRFALL_SIGNED_IN_OR_FAIL(RankInfo)
        if (!ValidPlayerId(playerId))
            return Fail<RankInfo>(Status::BadRequest, "player_id", "not a player id");
        return Fail<RankInfo>(Status::NotFound, "board", "no such board");
    }
    return Guarded<RankInfo>([&]() -> Result<RankInfo> {
        BoardLayout board(*config);
        // Looks up two players at once: the rank belongs to playerId, the token hash to the caller
        // named in the token.
        CallerAndRank found = store->FindScoreAndRank(board, playerId, parts->playerId);
        Result<std::string> caller = Admit(*parts, found.callerTokenHash);
        if (!caller.IsOk()) return Fail<RankInfo>(caller.status, caller.field, caller.message);
        if (!found.rank) return Fail<RankInfo>(Status::NotFound, "player_id", "no score on this board");
        return Ok(RankInfo{found.rank->rank, found.rank->total, found.rank->record.score});
    });
}

Result<std::vector<BoardEntry>> GameServices::GetTop(const std::string& token, const std::string& boardId,
                                                     std::int64_t count) {
    using Entries = std::vector<BoardEntry>;
    PURRFALL_SIGNED_IN_OR_FAIL(Entries)
    const BoardConfig* config = FindBoard(boardId);
    if (!config) return Fail<Entries>(Status::NotFound, "board", "no such board");
    // The count is compared as a signed number, so a negative one is refused rather than wrapping
    // to a large value.
    if (count < 1 || count > static_cast<std::int64_t>(MAX_LIST_COUNT))
        return Fail<Entries>(Status::BadRequest, "count", "1..100");
    return Guarded<Entries>([&] { return Ok(store->Top(BoardLayout(*config), count)); });
}

Result<std::vector<BoardEntry>> GameServices::GetAround(const std::string& token, const std::string& playerId,
                                                        const std::string& boardId, std::int64_t count) {
    using Entries = std::vector<BoardEntry>;
    PURRFALL_SIGNED_IN_OR_FAIL(Entries)
    if (!ValidPlayerId(playerId)) return Fail<Entries>(Status::BadRequest, "player_id", "not a player id");
    const BoardConfig* config = FindBoard(boardId);
    if (!config) return Fail<Entries>(Status::NotFound, "board", "no such board");
    if (count < 1 || count > static_cast<std::int64_t>(MAX_LIST_COUNT))
        return Fail<Entries>(Status::BadRequest, "count", "1..100");
    return Guarded<Entries>([&]() -> Result<Entries> {
        BoardLayout board(*config);
        // The neighbours are found from the player's own entry, so a player without a score on
        // this board gets NotFound instead of an empty list.
        std::optional<ScoreRecord> own = store->FindScore(board, playerId);
        if (!own) return Fail<Entries>(Status::NotFound, "player_id", "no score on this board");
        return Ok(store->Around(board, playerId, *own, count));
    });
}

Result<SlotInfo> GameServices::OpenSlot(const std::string& token, const std::string& playerId,
                                        const std::string& name) {
    PURRFALL_OWNER_OR_FAIL(SlotInfo)
    if (!ValidSlotName(name)) return Fail<SlotInfo>(Status::BadRequest, "name", "1..64 of A-Z a-z 0-9 _ - .");
    return Guarded<SlotInfo>([&] {
        // Opening writes nothing. A slot that does not exist yet is still answered with Ok, as
        // default info carrying just the name, where ReadSlot answers NotFound.
        std::optional<Slot> slot = store->FindSlot(playerId, name, false);
        SlotInfo info;
        info.name = name;
        return Ok(slot ? slot->info : info);
    });
}

Result<Slot> GameServices::ReadSlot(const std::string& token, const std::string& playerId,
                                    const std::string& name) {
    PURRFALL_OWNER_OR_FAIL(Slot)
    if (!ValidSlotName(name)) return Fail<Slot>(Status::BadRequest, "name", "1..64 of A-Z a-z 0-9 _ - .");
    return Guarded<Slot>([&]() -> Result<Slot> {
        std::optional<Slot> slot = store->FindSlot(playerId, name, true);
        if (!slot) return Fail<Slot>(Status::NotFound, "name", "the slot was never written");
        return Ok(*slot);
    });
}

// Writes on top of a version the caller has seen. The arguments are all checked before the store
// is touched, and a stale base version ends in Conflict with the slot's current info attached.
Result<SlotInfo> GameServices::WriteSlot(const std::string& token, const std::string& playerId,
                                         const SlotWrite& write) {
    PURRFALL_OWNER_OR_FAIL(SlotInfo)
    if (!ValidSlotName(write.name))
        return Fail<SlotInfo>(Status::BadRequest, "name", "1..64 of A-Z a-z 0-9 _ - .");
    if (write.baseVersion < 0) return Fail<SlotInfo>(Status::BadRequest, "base_version", "must be 0 or more");
    long description = CountPrintable(write.description);
    if (description < 0 || static_cast<std::size_t>(description) > MAX_SLOT_DESCRIPTION_CHARS)
        return Fail<SlotInfo>(Status::BadRequest, "description", "up to 256 printable characters");
    if (write.playedTimeMs < 0)
        return Fail<SlotInfo>(Status::BadRequest, "played_time_ms", "must be 0 or more");
    if (write.data.size() > MAX_SLOT_BYTES) return Fail<SlotInfo>(Status::TooLarge, "data", "over 1 MiB");
    return Guarded<SlotInfo>([&]() -> Result<SlotInfo> {
        // The limit applies only to a slot that does not exist yet, so a player who already has 8
        // can still write over any of them.
        if (write.baseVersion == 0 && !store->FindSlot(playerId, write.name, false) &&
            store->SlotCount(playerId) >= static_cast<std::int64_t>(MAX_SLOTS_PER_PLAYER))
            return Fail<SlotInfo>(Status::BadRequest, "name", "a player keeps at most 8 slots");
        std::optional<std::int64_t> version = store->WriteSlot(playerId, write, Now());
        // Read back after the attempt whether or not it succeeded, so both answers below describe
        // the slot as the store now has it.
        std::optional<Slot> now = store->FindSlot(playerId, write.name, false);
        SlotInfo info;
        info.name = write.name;
        if (now) info = now->info;
        if (!version) {
            Result<SlotInfo> conflict =
                Fail<SlotInfo>(Status::Conflict, "base_version",
                               "the slot has a newer version; read it or write on top of it");
            // A failed result normally carries no useful value; here it tells the caller which
            // version to read or build on.
            conflict.value = info;
            return conflict;
        }
        return Ok(info);
    });
}

// All events are checked before any is stored, so one bad event refuses the whole batch and the
// field names its index, as in events[3].name. On success the answer is the number of events
// received.
Result<std::int64_t> GameServices::PostEvents(const std::string& token,
                                              const std::vector<AnalyticsEvent>& events) {
    PURRFALL_SIGNED_IN_OR_FAIL(std::int64_t)
    if (events.size() > MAX_EVENTS_PER_BATCH)
        return Fail<std::int64_t>(Status::TooLarge, "events", "over 500 events");
    // Runs parallel to events: entry i is the day under which event i is filed.
    std::vector<std::string> days;
    const std::int64_t now = Now();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!ValidEventName(events[i].name))
            return Fail<std::int64_t>(Status::BadRequest, "events[" + std::to_string(i) + "].name",
                                      "1..64 of A-Z a-z 0-9 _");
        if (events[i].timeMs < 0)
            return Fail<std::int64_t>(Status::BadRequest, "events[" + std::to_string(i) + "].time_ms",
                                      "negative");
        // A queued event keeps its own day when its time is plausible (up to 30 days old, not ahead).
        std::int64_t at = events[i].timeMs;
        // One day ahead is tolerated for clocks that run fast. An event from two hours or 29 days
        // ago is filed under its own day, while one from 31 days ago, two days ahead or with time
        // 0 is filed under today.
        days.push_back(DayOf(at > 0 && at <= now + DAY_MS && at >= now - 30 * DAY_MS ? at : now));
    }
    return Guarded<std::int64_t>([&] {
        // The macro above declares caller, whose value is the signed-in player's id. An empty
        // batch skips the store and answers 0.
        if (!events.empty()) store->InsertEvents(caller.value, events, days, now);
        return Ok(static_cast<std::int64_t>(events.size()));
    });
}

// Follows the same all-or-nothing course as PostEvents, building one day and one JSON text for
// each report in step with the list.
Result<std::int64_t> GameServices::PostCrashReports(const std::string& token,
                                                    const std::vector<CrashReport>& reports) {
    PURRFALL_SIGNED_IN_OR_FAIL(std::int64_t)
    if (reports.size() > 50) return Fail<std::int64_t>(Status::TooLarge, "reports", "over 50 reports");
    std::vector<std::string> days, keys;
    const std::int64_t now = Now();
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const CrashReport& report = reports[i];
        std::string at = "reports[" + std::to_string(i) + "].";
        if (report.message.size() > MAX_CRASH_TEXT_BYTES || CountPrintable(report.message) < 0)
            return Fail<std::int64_t>(Status::BadRequest, at + "message", "up to 16 KiB of printable text");
        // The stack has a looser text test than the message, which must be printable throughout.
        if (report.stack.size() > MAX_CRASH_TEXT_BYTES || !StorableText(report.stack))
            return Fail<std::int64_t>(Status::BadRequest, at + "stack", "up to 16 KiB of UTF-8 text");
        if (report.keys.size() > MAX_CRASH_KEYS)
            return Fail<std::int64_t>(Status::BadRequest, at + "keys", "over 32 keys");
        // Starting from an explicit object makes a report without keys come out as {} and not as
        // null.
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, value] : report.keys) {
            if (!ValidEventName(key) || value.size() > 1024 || CountPrintable(value) < 0)
                return Fail<std::int64_t>(Status::BadRequest, at + "keys",
                                          "names of A-Z a-z 0-9 _, values to 1 KiB");
            object[key] = value;
        }
        // Compact output without ASCII escaping. The replace handler swaps invalid UTF-8 for a
        // substitute character, where the default handler would throw.
        keys.push_back(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        std::int64_t time = report.timeMs;
        days.push_back(DayOf(time > 0 && time <= now + DAY_MS && time >= now - 30 * DAY_MS ? time : now));
    }
    return Guarded<std::int64_t>([&] {
        if (!reports.empty()) store->InsertCrashReports(caller.value, reports, days, keys, now);
        return Ok(static_cast<std::int64_t>(reports.size()));
    });
}

// Uses the admin token from the settings instead of a player token, so neither SplitToken nor
// Admit is involved.
Result<std::vector<EventCount>> GameServices::CountEvents(const std::string& adminToken,
                                                          const std::string& fromDay,
                                                          const std::string& toDay) {
    using Counts = std::vector<EventCount>;
    if (adminToken.empty()) return Fail<Counts>(Status::Unauthorized, "token", "the admin token is needed");
    std::string presented = Sha256Hex(adminToken);
    // The settings hold the digest as hex, and it must be in lowercase because the bytes are
    // compared as they stand. The size test keeps CRYPTO_memcmp within both strings.
    if (config.adminTokenSha256.size() != presented.size() ||
        CRYPTO_memcmp(config.adminTokenSha256.data(), presented.data(), presented.size()) != 0)
        return Fail<Counts>(Status::Forbidden, "token", "not the admin token");
    if (!ValidDay(fromDay)) return Fail<Counts>(Status::BadRequest, "from", "a day as yyyy-MM-dd");
    if (!ValidDay(toDay)) return Fail<Counts>(Status::BadRequest, "to", "a day as yyyy-MM-dd");
    // Both days are known to be valid by now. The same day twice gives 0 and passes; 2024-01-01 to
    // 2025-01-01 gives 366, the longest span allowed.
    std::int64_t span = DayNumber(toDay) - DayNumber(fromDay);
    if (span < 0 || span > 366) return Fail<Counts>(Status::BadRequest, "to", "0..366 days after from");
    return Guarded<Counts>([&] { return Ok(store->CountEvents(fromDay, toDay)); });
}

// Catches the storage error itself so it can keep the detailed text for LastStorageFailure, while
// the caller sees only a general message.
Result<HealthInfo> GameServices::Health() {
    HealthInfo info;
    info.storage = store->Kind();
    try {
        store->Ping();
        info.storageOk = true;
    } catch (const StorageError& error) {
        lastStorageFailure = error.what();
        return Fail<HealthInfo>(Status::Unavailable, "", "storage unavailable");
    }
    return Ok(info);
}

// Health does not clear this text when a later ping succeeds, so it tells of a past failure and
// not of the present state.
std::string GameServices::LastStorageFailure() {
    return lastStorageFailure;
}

PoolUse GameServices::DatabasePoolUse() const {
    return store->Use();
}

// Takes no token, so whoever calls it must decide who may import. Every row is checked before the
// store is called, and one bad row refuses the whole import.
Result<std::int64_t> GameServices::ImportScores(const std::string& boardId,
                                                const std::vector<ImportRow>& rows) {
    const BoardConfig* config = FindBoard(boardId);
    if (!config) return Fail<std::int64_t>(Status::NotFound, "board", "no such board");
    std::vector<std::string> hashes;
    hashes.reserve(rows.size());
    for (const ImportRow& row : rows) {
        if (row.playerId.size() != PLAYER_ID_BYTES * 2 || !IsHex(row.playerId) ||
            row.secret.size() != SECRET_BYTES * 2 || !IsHex(row.secret))
            return Fail<std::int64_t>(Status::BadRequest, "rows",
                                      "player ids of 32 and secrets of 64 hex digits");
        if (row.score < config->minScore || row.score > config->maxScore)
            return Fail<std::int64_t>(Status::BadRequest, "score", "outside the board's bounds");
        // Hashes the hex text just as CreatePlayer does, so an imported player can sign in with
        // the id, a dot and the secret. Entry i belongs to row i.
        hashes.push_back(Sha256(row.secret));
    }
    return Guarded<std::int64_t>([&] {
        store->Import(BoardLayout(*config), rows, hashes, Now());
        // Counts the rows handed in, not the entries that changed.
        return Ok(static_cast<std::int64_t>(rows.size()));
    });
}

}  // namespace gameservices
