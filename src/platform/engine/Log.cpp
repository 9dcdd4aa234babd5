/*
 * Sends log lines to stderr, unless echo is off, and to a bounded in-memory history, all behind
 * one mutex.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace purrfall {

namespace {
struct LogState {
    std::mutex mutex;  // advert and analytics callbacks may log from their own threads
    std::deque<std::string> lines;
    bool echo = true;
};
LogState& State() {
    // Built on first use, so even static initialisers elsewhere can log.
    static LogState state;
    return state;
}
void Write(std::string line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Printed before the push below moves the text away.
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
    s.lines.push_back(std::move(line));
    while (s.lines.size() > Log::KEPT_LINES) s.lines.pop_front();
}
}  // namespace

void Log::Info(std::string_view line) {
    Write(std::string(line));
}
void Log::Error(std::string_view line) {
    Write("ERROR " + std::string(line));
}

// The copy is made under the lock, so callers can read it while other threads log.
std::deque<std::string> Log::Recent() {
    std::lock_guard lock(State().mutex);
    return State().lines;
}

void Log::ClearRecent() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

}  // namespace purrfall
