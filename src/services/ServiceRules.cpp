#include "ServiceRules.h"

#include <algorithm>
#include <ctime>

#include "gameservices/ServiceTypes.h"

namespace gameservices {

bool IsHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

long CountCodePoints(const std::string& text, bool printable) {
    long count = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp;
        std::size_t length;
        if (c < 0x80) {
            cp = c, length = 1;
        } else if ((c & 0xe0) == 0xc0) {
            cp = c & 0x1f, length = 2;
        } else if ((c & 0xf0) == 0xe0) {
            cp = c & 0x0f, length = 3;
        } else if ((c & 0xf8) == 0xf0) {
            cp = c & 0x07, length = 4;
        } else {
            return -1;
        }
        if (i + length > text.size()) return -1;
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return -1;
            cp = (cp << 6) | (next & 0x3f);
        }
        static const std::uint32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < MIN_FOR_LENGTH[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
        if (cp == 0) return -1;
        if (printable && (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029)) return -1;
        i += length;
        ++count;
    }
    return count;
}

long CountPrintable(const std::string& text) {
    return CountCodePoints(text, true);
}

std::string DayOf(std::int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

bool ValidDay(const std::string& day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (day[i] < '0' || day[i] > '9') return false;
    int year = std::stoi(day.substr(0, 4)), month = std::stoi(day.substr(5, 2)),
        date = std::stoi(day.substr(8, 2));
    if (month < 1 || month > 12) return false;
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return date >= 1 && date <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool StorableText(const std::string& text) {
    return CountCodePoints(text, false) >= 0;
}

bool ValidPlayerId(const std::string& id) {
    return id.size() == PLAYER_ID_BYTES * 2 && IsHex(id);
}

std::int64_t DayNumber(const std::string& day) {
    std::tm tm{};
    tm.tm_year = std::stoi(day.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(day.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(day.substr(8, 2));
    return static_cast<std::int64_t>(timegm(&tm)) / 86400;
}

bool ValidSlotName(const std::string& name) {
    if (name.empty() || name.size() > MAX_SLOT_NAME_CHARS) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

bool ValidEventName(const std::string& name) {
    if (name.empty() || name.size() > MAX_EVENT_NAME_CHARS) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace gameservices
