// The rules a value from outside meets before any database sees it: ids, names and texts (valid UTF-8,
// no NUL, printable where shown to players), calendar days. The same for the embedded services and
// the server, on both backends.
#pragma once

#include <cstdint>
#include <string>

namespace gameservices {

const std::size_t PLAYER_ID_BYTES = 16;

// Lower-case hex digits only (the empty text too).
bool IsHex(const std::string& text);
// Counts the code points of valid UTF-8; -1 when the text is not valid UTF-8, holds NUL, or (printable)
// holds a control character (C0, DEL, C1) or a line/paragraph separator.
long CountCodePoints(const std::string& text, bool printable);
long CountPrintable(const std::string& text);
// Text any database stores as it stands: valid UTF-8 without NUL (line breaks and tabs allowed).
bool StorableText(const std::string& text);
// A player id as the services make them: 32 lower-case hex digits.
bool ValidPlayerId(const std::string& id);
// The UTC day of a time, yyyy-MM-dd.
std::string DayOf(std::int64_t ms);
// A day of the calendar as yyyy-MM-dd: 2020-02-29 is one, 2020-02-30 and 2021-02-29 are not.
bool ValidDay(const std::string& day);
// Days since 1970-01-01 of a valid day.
std::int64_t DayNumber(const std::string& day);
// 1..64 of A-Z a-z 0-9 _ - .
bool ValidSlotName(const std::string& name);
// 1..64 of A-Z a-z 0-9 _
bool ValidEventName(const std::string& name);

}  // namespace gameservices
