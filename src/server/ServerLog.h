// ServerLog writes the server's log: one JSON object per line on standard error, each with its time
// (UTC, milliseconds), level and event. Callers pass only what may be logged: never a token, a secret
// or a payload (request lines carry the method, the route, the path, the status and the duration).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace purrfall_server {

class ServerLog {
public:
    // level: "info", "warning" or "error"; fields are added to the line.
    static void Write(const std::string& level, const std::string& event, nlohmann::json fields = {});
    // A database failure: logged at once, then at most once a second with the number left unlogged,
    // so an outage is seen without flooding the log.
    static void DatabaseFailure(const std::string& route, const std::string& message);
};

}  // namespace purrfall_server
