/*
 * Builds one JSON tree from two files and answers typed lookups in it. Load starts from an empty
 * object and merges the shipped file, then the override, so the later file wins. The typed getters
 * fetch a node through Get, check its JSON type and hand a mismatch to Mistyped before returning
 * the caller's fallback. Set changes the same tree without a lock, so it must not run while
 * another thread reads.
 */
#include "services/Configuration.h"

#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace purrfall {

namespace {
// The null that Get returns by reference for a path that leads nowhere. It lives as long as the
// program, so the reference stays valid, and Mistyped takes null as "not set".
const nlohmann::json NOTHING;

// Merges b into a: objects key by key, anything else replaced.
void Merge(nlohmann::json& a, const nlohmann::json& b) {
    if (!a.is_object() || !b.is_object()) {
        a = b;
        return;
    }
    // For a key that a lacks, a[key] adds a null, which is no object, so the recursive call
    // replaces it with b's value. With {"services":{"maxAttempts":2}} in a and
    // {"services":{"maxAttempts":3}} in b, other keys under "services" survive. A null in b
    // replaces too, which makes the value read as not set.
    for (auto it = b.begin(); it != b.end(); ++it) Merge(a[it.key()], it.value());
}

bool ReadFile(const std::filesystem::path& path, nlohmann::json& out) {
    std::error_code error;
    // The error-code overload keeps a file system error from throwing. An absent file is passed
    // over without a log here, because the override is optional; Load reports the shipped one.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    // A hand-edited file can be anything; a configuration is one object of values.
    try {
        out = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& broken) {
        // "[json.exception.parse_error.101] parse error at line 3, column 1: ..." without its code.
        std::string why = broken.what();
        if (const std::size_t at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
        Log::Error("Configuration: " + path.string() + " cannot be read (" + why +
                   "); its values are left out");
        return false;
    }
    if (!out.is_object()) {
        Log::Error("Configuration: " + path.string() + " is " + out.type_name() +
                   ", not a JSON object of values; its values are left out");
        return false;
    }
    return true;
}
}  // namespace

void Configuration::Load(const std::filesystem::path& shipped, const std::filesystem::path& userOverride) {
    values = nlohmann::json::object();
    nlohmann::json file;
    if (ReadFile(shipped, file))
        Merge(values, file);
    else
        Log::Error("Configuration: the shipped configuration " + shipped.string() + " is missing");
    if (ReadFile(userOverride, file)) Merge(values, file);
}

void Configuration::Set(std::string_view path, nlohmann::json value) {
    nlohmann::json* at = &values;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        const std::string key(
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        // A plain value in the middle of the path gives way to an object: Set("a.b", 1) on {"a":5}
        // leaves {"a":{"b":1}}.
        if (!at->is_object()) *at = nlohmann::json::object();
        at = &(*at)[key];
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    *at = std::move(value);
}

const nlohmann::json& Configuration::Get(std::string_view path) const {
    const nlohmann::json* at = &values;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        const std::string key(
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        // The path goes on below a plain value, so "a.b" finds nothing in {"a":5}.
        if (!at->is_object()) return NOTHING;
        const auto found = at->find(key);
        if (found == at->end()) return NOTHING;
        at = &*found;
        if (dot == std::string_view::npos) return *at;
        start = dot + 1;
    }
}

void Configuration::Mistyped(std::string_view path, const nlohmann::json& value, const char* kind,
                             const std::string& used) const {
    if (value.is_null()) return;  // not set: the default, nothing to say
    {
        std::lock_guard lock(warnedMutex);
        // The set is shared by const getters on any thread, hence the lock. A path stays in it
        // through later Load and Set calls, so a second wrong value there is not logged.
        if (!warned.emplace(path).second) return;
    }
    Log::Error("Configuration: " + std::string(path) + " should be " + kind + ", not " + value.dump() + "; " +
               used + " is used");
}

std::string Configuration::GetString(std::string_view path, const std::string& fallback) const {
    const nlohmann::json& v = Get(path);
    if (v.is_string()) return v.get<std::string>();
    Mistyped(path, v, "text", "\"" + fallback + "\"");
    return fallback;
}

int Configuration::GetInt(std::string_view path, int fallback) const {
    const nlohmann::json& v = Get(path);
    // A number written with a fraction is not an integer to the JSON library, so 3.0 gives the
    // fallback, while GetDouble accepts both 3 and 3.0.
    if (v.is_number_integer()) return v.get<int>();
    Mistyped(path, v, "a whole number", std::to_string(fallback));
    return fallback;
}

double Configuration::GetDouble(std::string_view path, double fallback) const {
    const nlohmann::json& v = Get(path);
    if (v.is_number()) return v.get<double>();
    Mistyped(path, v, "a number", nlohmann::json(fallback).dump());
    return fallback;
}

bool Configuration::GetBool(std::string_view path, bool fallback) const {
    const nlohmann::json& v = Get(path);
    if (v.is_boolean()) return v.get<bool>();
    Mistyped(path, v, "true or false", fallback ? "true" : "false");
    return fallback;
}

}  // namespace purrfall
