/*
 * Keeps one process-wide clock that either follows the system or holds a set time plus the seconds
 * added since. Now picks between the two, and Set and UseSystemClock switch them. All access to
 * the shared state goes through its mutex. Parse and Format convert between text and local time
 * without touching that state.
 */
#include "services/DeviceClock.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <mutex>

namespace purrfall {

namespace {
struct ClockState {
    std::mutex mutex;
    std::optional<DeviceClock::LocalTime> setTime;
    double advanced = 0.0;  // real seconds since the clock was set
};
// A function-local static is built on first use, even when several threads arrive together.
ClockState& State() {
    static ClockState state;
    return state;
}

DeviceClock::LocalTime SystemLocalTime() {
    using namespace std::chrono;
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 2 give March 2024.
    const local_days day{year{local.tm_year + 1900} / month(unsigned(local.tm_mon + 1)) /
                         unsigned(local.tm_mday)};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

// The caller must make sure the field lies inside text. Comparing end rejects a field read only in
// part: "1a" yields 1 but stops one character early.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
    const char* begin = text.data() + at;
    auto [end, ec] = std::from_chars(begin, begin + digits, out);
    return ec == std::errc() && end == begin + digits;
}
}  // namespace

DeviceClock::LocalTime DeviceClock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.setTime) return SystemLocalTime();
    // A hair of slack: 120 frames of 1/60 s add up to a shade under 2 s in floating point.
    return *s.setTime + std::chrono::seconds(static_cast<long long>(std::floor(s.advanced + 1e-6)));
}

std::string DeviceClock::NowText() {
    return Format(Now());
}

void DeviceClock::Set(LocalTime time) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.setTime = time;
    // Seconds gathered under an earlier setting must not shift the new time.
    s.advanced = 0.0;
}

void DeviceClock::UseSystemClock() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.setTime.reset();
    s.advanced = 0.0;
}

bool DeviceClock::IsSet() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.setTime.has_value();
}

void DeviceClock::Advance(double seconds) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // Zero and negative steps are ignored, so Advance cannot move the clock back.
    if (s.setTime && seconds > 0.0) s.advanced += seconds;
}

std::optional<DeviceClock::LocalTime> DeviceClock::Parse(std::string_view text) {
    using namespace std::chrono;
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, se;
    if (!ReadNumber(text, 0, 4, y) || !ReadNumber(text, 5, 2, mo) || !ReadNumber(text, 8, 2, d) ||
        !ReadNumber(text, 11, 2, h) || !ReadNumber(text, 14, 2, mi) || !ReadNumber(text, 17, 2, se))
        return std::nullopt;
    const year_month_day date{year{y}, month(unsigned(mo)), day(unsigned(d))};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    if (!date.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{se};
}

std::string DeviceClock::Format(LocalTime time) {
    using namespace std::chrono;
    // floor rounds down before 1970 too, keeping the time of day from going negative: one second
    // before the epoch is 1969-12-31 23:59:59.
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), clock.hours().count(), clock.minutes().count(),
                       clock.seconds().count());
}

}  // namespace purrfall
