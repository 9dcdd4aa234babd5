// The maker's configuration: the values that are the maker's to set and never part of the logic (advert and
// leaderboard identifiers, outside addresses, the support mail address, the cloud-save passphrase, the
// services address, the advert network's timings). Shipped as assets/config/purrfall.json; a player or a
// test may override any value with "config.json" in the data folder, whose keys replace the shipped ones
// (objects merge key by key).
//
// Values are read by dotted paths ("links.privacyPolicy"). A missing value, or one of another kind, gives
// the caller's fallback (a value of another kind is logged once, naming it); a file that cannot be read or
// parsed is logged, with where it breaks, and left out, so the game always runs on the shipped values at
// worst. Read on the main thread after Load; reading is safe from any thread once
// loading is over.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace purrfall {

class Configuration {
public:
    static constexpr const char* SHIPPED_FILE = "config/purrfall.json";
    static constexpr const char* USER_FILE = "config.json";

    explicit Configuration(Engine&) {}
    static Configuration& Of(Engine& engine) { return engine.Service<Configuration>(); }

    // The shipped file, then the data folder's override on top (either may be missing).
    void Load(const std::filesystem::path& shipped, const std::filesystem::path& userOverride);
    // Replaces one value (tests and the driver); the path's objects are made as needed.
    void Set(std::string_view path, nlohmann::json value);

    std::string GetString(std::string_view path, const std::string& fallback) const;
    int GetInt(std::string_view path, int fallback) const;
    double GetDouble(std::string_view path, double fallback) const;
    bool GetBool(std::string_view path, bool fallback) const;
    // The value at the path, or null.
    const nlohmann::json& Get(std::string_view path) const;

private:
    // Logs, once a path, that the value there is not of the kind the game reads.
    void Mistyped(std::string_view path, const nlohmann::json& value, const char* kind,
                  const std::string& used) const;

    nlohmann::json values = nlohmann::json::object();
    mutable std::mutex warnedMutex;
    mutable std::set<std::string, std::less<>> warned;
};

}  // namespace purrfall
