// The JSON forms of the services' values, as the HTTP API carries them (field names in snake_case; slot
// payloads in standard Base64). The server writes them, the client reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "gameservices/ServiceTypes.h"

namespace gameservices {

// JSON text of a value; bytes that are not UTF-8 become U+FFFD instead of throwing.
std::string DumpJson(const nlohmann::json& value);

std::string EncodeBase64(const std::string& bytes);
// Nothing when the text is not standard Base64 with padding.
std::optional<std::string> DecodeBase64(const std::string& text);

nlohmann::json ToJson(const PlayerCredentials& value);
nlohmann::json ToJson(const Player& value);
nlohmann::json ToJson(const BoardConfig& value);
nlohmann::json ToJson(const RankInfo& value);
nlohmann::json ToJson(const ScoreResult& value);
nlohmann::json ToJson(const BoardEntry& value);
nlohmann::json ToJson(const SlotInfo& value);
nlohmann::json ToJson(const Slot& value);  // the info's fields plus "data"
nlohmann::json ToJson(const EventCount& value);
nlohmann::json ToJson(const HealthInfo& value);
nlohmann::json ToJson(const Submission& value);
nlohmann::json ToJson(const AnalyticsEvent& value);
nlohmann::json ToJson(const CrashReport& value);
// {"error": status name, "field": ..., "message": ...}
nlohmann::json ErrorJson(Status status, const std::string& field, const std::string& message);

// Readers for answers; each returns false when a field is missing or of the wrong type.
bool FromJson(const nlohmann::json& json, PlayerCredentials& value);
bool FromJson(const nlohmann::json& json, Player& value);
bool FromJson(const nlohmann::json& json, RankInfo& value);
bool FromJson(const nlohmann::json& json, ScoreResult& value);
bool FromJson(const nlohmann::json& json, BoardEntry& value);
bool FromJson(const nlohmann::json& json, SlotInfo& value);
bool FromJson(const nlohmann::json& json, Slot& value);
bool FromJson(const nlohmann::json& json, HealthInfo& value);
bool FromJson(const nlohmann::json& json, Submission& value);

}  // namespace gameservices
