// The platform log: plain text lines, info or error. Lines go to standard error and the last 200 are
// kept for the headless driver's state dump.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace purrfall {

class Log {
public:
    static constexpr std::size_t KEPT_LINES = 200;

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // The most recent lines, oldest first; error lines start with "ERROR ".
    static std::deque<std::string> Recent();
    static void ClearRecent();
    // Standard error echo; off in quiet test runs.
    static void SetEcho(bool echo);
};

}  // namespace purrfall
