// The maker's configuration: advert ids and rates, outside addresses, time-outs. Values live in the file
// shipped with the game (assets/config/purrfall.json) and may be overridden per user by "config.json" in the
// data folder; the override is merged into the shipped values key by key (a JSON merge patch), so a user
// file names only what it changes. See assets/config/README.md for every key.
//
// A file that is missing or cannot be parsed is logged and left out; every read names its fallback, so a
// damaged configuration never stops the game. One per engine: GameConfig::Of(engine). Main thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace purrfall {

class Engine;

class GameConfig {
public:
    static constexpr const char* USER_FILE_NAME = "config.json";

    explicit GameConfig(Engine& engine);
    static GameConfig& Of(Engine& engine);
    // The shipped file, assets/config/purrfall.json.
    static std::filesystem::path ShippedPath();

    // Replaces the values with the shipped file merged with the user's file (either may be missing).
    void Load(const std::filesystem::path& shipped, const std::filesystem::path& user);
    // Replaces the values outright (tests).
    void SetValues(nlohmann::json values);
    const nlohmann::json& Values() const { return values; }

    // The value at a JSON pointer ("/adverts/fillRate"); the fallback when it is missing or of another kind.
    std::string String(std::string_view pointer, const std::string& fallback) const;
    double Number(std::string_view pointer, double fallback) const;
    bool Bool(std::string_view pointer, bool fallback) const;

private:
    const nlohmann::json* Find(std::string_view pointer) const;

    nlohmann::json values = nlohmann::json::object();
};

}  // namespace purrfall
