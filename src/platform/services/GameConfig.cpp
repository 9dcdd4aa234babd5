/*
 * Merges a shipped and a user JSON file into one tree of settings and looks values up in it by
 * JSON pointer. Load lays the user's file over the shipped one; the typed getters go through Find
 * and return the caller's fallback when a value is absent or of another type. A file that cannot
 * be used counts as an empty object.
 */
#include "services/GameConfig.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace purrfall {

namespace {
// The file's object, or nothing (logged) when it is missing or not a JSON object.
nlohmann::json ReadObject(const std::filesystem::path& path, bool required) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        if (required) Log::Error("The configuration file is missing: " + path.string());
        return nlohmann::json::object();
    }
    std::ifstream in(path);
    // With exceptions turned off, a syntax error or a stream that did not open gives a discarded
    // value, which the next test catches.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("The configuration file is not a JSON object and is ignored: " + path.string());
        return nlohmann::json::object();
    }
    return parsed;
}
}  // namespace

GameConfig::GameConfig(Engine&) {}

GameConfig& GameConfig::Of(Engine& engine) {
    return engine.Service<GameConfig>();
}

std::filesystem::path GameConfig::ShippedPath() {
    return std::filesystem::path(PURRFALL_ASSET_DIR) / "config" / "purrfall.json";
}

void GameConfig::Load(const std::filesystem::path& shipped, const std::filesystem::path& user) {
    values = ReadObject(shipped, true);
    // Objects merge key by key, arrays are replaced whole and a null removes the shipped key:
    // {"a":{"x":1,"y":2}} under {"a":{"y":3}} gives {"a":{"x":1,"y":3}}.
    values.merge_patch(ReadObject(user, false));
}

void GameConfig::SetValues(nlohmann::json v) {
    values = v.is_object() ? std::move(v) : nlohmann::json::object();
}

const nlohmann::json* GameConfig::Find(std::string_view pointer) const {
    // A pointer without its leading slash throws while it is parsed and so counts as not found.
    // The result points into values and must not be kept across Load or SetValues.
    try {
        const nlohmann::json::json_pointer p{std::string(pointer)};
        return values.contains(p) ? &values.at(p) : nullptr;
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

std::string GameConfig::String(std::string_view pointer, const std::string& fallback) const {
    const nlohmann::json* v = Find(pointer);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

double GameConfig::Number(std::string_view pointer, double fallback) const {
    const nlohmann::json* v = Find(pointer);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool GameConfig::Bool(std::string_view pointer, bool fallback) const {
    const nlohmann::json* v = Find(pointer);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace purrfall
