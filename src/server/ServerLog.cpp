/*
 * Builds each log entry as a JSON object, serialises it to one line and writes it to file
 * descriptor 2. DatabaseFailure goes through Write too, but first thins out repeated failures
 * using static state shared by its callers.
 */
#include "ServerLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace purrfall_server {
namespace {

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

}  // namespace

void ServerLog::Write(const std::string& level, const std::string& event, nlohmann::json fields) {
    nlohmann::json line = {{"time", UtcNow()}, {"level", level}, {"event", event}};
    // The fields are merged last, so one named time, level or event would replace the standard
    // one; the default argument is null, not an object, and adds nothing.
    if (fields.is_object()) line.update(fields);
    // Invalid UTF-8 in a path is replaced, never allowed to break the line; one write() per line keeps
    // lines from several threads whole.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    ssize_t written = ::write(2, text.data(), text.size());
    (void)written;
}

void ServerLog::DatabaseFailure(const std::string& route, const std::string& message) {
    static std::mutex mutex;
    static std::chrono::steady_clock::time_point last;
    static long unlogged = 0;
    const auto now = std::chrono::steady_clock::now();
    long skipped;
    {
        std::lock_guard lock(mutex);
        // A zero last means nothing has been logged yet. With further failures 0.2, 0.9 and 1.1 s
        // after the first, two are only counted and the last is written with 2 as its skipped
        // number.
        if (last.time_since_epoch().count() != 0 && now - last < std::chrono::seconds(1)) {
            ++unlogged;
            return;
        }
        last = now;
        skipped = unlogged;
        unlogged = 0;
    }
    // The lock is released by now, so slow output does not hold up other failing threads.
    Write("error", "database_unavailable",
          {{"route", route}, {"message", message}, {"failures_since_last_line", skipped}});
}

}  // namespace purrfall_server
