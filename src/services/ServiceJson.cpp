/*
 * Translates the services' values to and from JSON, and binary data to and from base64, because a
 * JSON string cannot carry arbitrary bytes. ToJson overloads build the objects and DumpJson turns
 * them into text. FromJson overloads go the other way through Get, which checks presence and type,
 * and they answer false instead of throwing when a field does not fit. Field names are spelled out
 * on both sides, so renaming one means changing both.
 */
#include "gameservices/ServiceJson.h"

#include <openssl/evp.h>

namespace gameservices {
namespace {

// Copies a field into out only when it exists and has the JSON type T calls for; otherwise out
// keeps its value. Nothing is converted: for an integer T, 3 passes while 3.0, "3" and null are
// refused. Every T other than string and bool takes the integer path.
template <class T>
bool Get(const nlohmann::json& json, const char* name, T& out) {
    auto it = json.find(name);
    if (it == json.end()) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else {
        if (!it->is_number_integer()) return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

// Writes compact JSON and puts the replacement character in place of invalid UTF-8, where the
// library's default is to throw.
std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string EncodeBase64(const std::string& bytes) {
    // Every started group of 3 bytes takes 4 characters: 5 bytes give (5 + 2) / 3 = 2 groups, so 8
    // characters.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock also writes a closing zero byte, which lands on the string's own terminator,
    // as the buffer is sized for the characters alone.
    int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(length);
    return text;
}

std::optional<std::string> DecodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock trims white space at the ends by itself; this test refuses such text
    // instead.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
            return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes.
    std::size_t padding = 0;
    // For "QUI=" the decoder reports 3 bytes; one padding sign takes off 1 and leaves the 2 real
    // ones.
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

// A braced list whose items are all pairs starting with a string becomes a JSON object, here and
// in the overloads below.
nlohmann::json ToJson(const PlayerCredentials& v) {
    return {{"player_id", v.playerId}, {"token", v.token}};
}
nlohmann::json ToJson(const Player& v) {
    return {{"player_id", v.playerId}, {"display_name", v.displayName}};
}
nlohmann::json ToJson(const BoardConfig& v) {
    return {{"id", v.id},
            {"order", v.lowerIsBetter ? "lower" : "higher"},
            {"min", v.minScore},
            {"max", v.maxScore}};
}
nlohmann::json ToJson(const RankInfo& v) {
    return {{"rank", v.rank}, {"total", v.total}, {"score", v.score}};
}
nlohmann::json ToJson(const ScoreResult& v) {
    // The rank's fields and improved share one flat object, which FromJson for ScoreResult
    // expects.
    nlohmann::json json = ToJson(v.rank);
    json["improved"] = v.improved;
    return json;
}
nlohmann::json ToJson(const BoardEntry& v) {
    return {{"rank", v.rank}, {"player_id", v.playerId}, {"display_name", v.displayName}, {"score", v.score}};
}
nlohmann::json ToJson(const SlotInfo& v) {
    return {{"name", v.name},
            {"exists", v.exists},
            {"version", v.version},
            {"saved_at_ms", v.savedAtMs},
            {"description", v.description},
            {"played_time_ms", v.playedTimeMs},
            {"size", v.size}};
}
nlohmann::json ToJson(const Slot& v) {
    nlohmann::json json = ToJson(v.info);
    json["data"] = EncodeBase64(v.data);
    return json;
}
nlohmann::json ToJson(const EventCount& v) {
    return {{"name", v.name}, {"day", v.day}, {"count", v.count}};
}
nlohmann::json ToJson(const HealthInfo& v) {
    return {{"status", v.storageOk ? "ok" : "unavailable"}, {"storage", v.storage}};
}
nlohmann::json ToJson(const Submission& v) {
    return {{"id", v.id}, {"board", v.board}, {"score", v.score}, {"state", v.state}, {"verdict", v.verdict}};
}
nlohmann::json ToJson(const AnalyticsEvent& v) {
    return {{"name", v.name}, {"value", v.value}, {"time_ms", v.timeMs}};
}
nlohmann::json ToJson(const CrashReport& v) {
    return {{"message", v.message},
            {"stack", v.stack},
            {"fatal", v.fatal},
            {"keys", v.keys},
            {"time_ms", v.timeMs}};
}
nlohmann::json ErrorJson(Status status, const std::string& field, const std::string& message) {
    nlohmann::json json = {{"error", StatusName(status)}, {"message", message}};
    // The field is left out when the error concerns no particular input.
    if (!field.empty()) json["field"] = field;
    return json;
}

// Reading stops at the first field that does not fit, and those before it are already written, so
// v is to be dropped on false. The other overloads work alike.
bool FromJson(const nlohmann::json& j, PlayerCredentials& v) {
    return j.is_object() && Get(j, "player_id", v.playerId) && Get(j, "token", v.token);
}
bool FromJson(const nlohmann::json& j, Player& v) {
    return j.is_object() && Get(j, "player_id", v.playerId) && Get(j, "display_name", v.displayName);
}
bool FromJson(const nlohmann::json& j, RankInfo& v) {
    return j.is_object() && Get(j, "rank", v.rank) && Get(j, "total", v.total) && Get(j, "score", v.score);
}
bool FromJson(const nlohmann::json& j, ScoreResult& v) {
    // The RankInfo overload also makes the test for an object.
    return FromJson(j, v.rank) && Get(j, "improved", v.improved);
}
bool FromJson(const nlohmann::json& j, BoardEntry& v) {
    return j.is_object() && Get(j, "rank", v.rank) && Get(j, "player_id", v.playerId) &&
           Get(j, "display_name", v.displayName) && Get(j, "score", v.score);
}
bool FromJson(const nlohmann::json& j, SlotInfo& v) {
    return j.is_object() && Get(j, "name", v.name) && Get(j, "exists", v.exists) &&
           Get(j, "version", v.version) && Get(j, "saved_at_ms", v.savedAtMs) &&
           Get(j, "description", v.description) && Get(j, "played_time_ms", v.playedTimeMs) &&
           Get(j, "size", v.size);
}
bool FromJson(const nlohmann::json& j, Slot& v) {
    std::string data;
    if (!FromJson(j, v.info) || !Get(j, "data", data)) return false;
    std::optional<std::string> bytes = DecodeBase64(data);
    if (!bytes) return false;
    // Replaced only once the base64 has decoded, though v.info is overwritten by then.
    v.data = std::move(*bytes);
    return true;
}
bool FromJson(const nlohmann::json& j, Submission& v) {
    return j.is_object() && Get(j, "id", v.id) && Get(j, "board", v.board) && Get(j, "score", v.score) &&
           Get(j, "state", v.state) && Get(j, "verdict", v.verdict);
}
bool FromJson(const nlohmann::json& j, HealthInfo& v) {
    std::string status;
    if (!j.is_object() || !Get(j, "status", status) || !Get(j, "storage", v.storage)) return false;
    // Any other word, not just "unavailable", reads as storage being down.
    v.storageOk = status == "ok";
    return true;
}

}  // namespace gameservices
