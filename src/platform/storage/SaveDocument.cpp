/*
 * Turns a text into checked entries and back. Parse, Salvage and Recover differ in how much damage
 * they bear: Parse refuses the text at the first unsound entry, Salvage drops unsound entries, and
 * Recover also searches a text that does not parse as an object. They pass each entry through
 * CheckEntry, and Get and Decode depend on that, since they read type and value without testing
 * them again. Set builds entries of the same shape through Kind and Encode, and Dump writes the
 * text these readers take.
 */
#include "SaveDocument.h"

#include "storage/IntGrid.h"
#include "storage/SaveFileError.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace purrfall {

namespace {

using nlohmann::json;

// Kinds and their stored names; Kind<T>::NAME is also what a reader of another kind is told.
template <class T>
struct Kind;
// The general template has no body, so a T without a specialisation here does not compile. The
// names are part of the stored text: changing one makes entries saved under the old name unsound.
template <>
struct Kind<int> {
    static constexpr const char* NAME = "int";
};
template <>
struct Kind<bool> {
    static constexpr const char* NAME = "bool";
};
template <>
struct Kind<float> {
    static constexpr const char* NAME = "float";
};
template <>
struct Kind<std::string> {
    static constexpr const char* NAME = "string";
};
template <>
struct Kind<std::vector<int>> {
    static constexpr const char* NAME = "intArray";
};
template <>
struct Kind<IntGrid> {
    static constexpr const char* NAME = "intGrid";
};

// JSON has no NaN or infinities; they are kept as these words so that every float round-trips.
constexpr const char* NOT_A_NUMBER = "NaN";
constexpr const char* INFINITY_WORD = "Infinity";
constexpr const char* MINUS_INFINITY_WORD = "-Infinity";

bool IsInt(const json& value) {
    // Compared as 64-bit before any narrowing, so 3000000000 is refused instead of wrapping to a
    // negative int. A number written as 1.0 is not an integer to the parser and is refused too.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    std::int64_t number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

bool IsIntArray(const json& value) {
    if (!value.is_array()) return false;
    for (const json& element : value)
        if (!IsInt(element)) return false;
    return true;
}

bool IsFloat(const json& value) {
    // Whole numbers count as well: 2 is a sound float.
    if (value.is_number()) return true;
    return value.is_string() &&
           (value == NOT_A_NUMBER || value == INFINITY_WORD || value == MINUS_INFINITY_WORD);
}

// An empty array is a sound grid of no rows. front() is reached only inside the loop, where a
// first row exists.
bool IsIntGrid(const json& value) {
    if (!value.is_array()) return false;
    for (const json& row : value)
        if (!IsIntArray(row) || row.size() != value.front().size()) return false;
    return true;
}

// Why an entry is not sound, or empty when it is.
std::string CheckEntry(const json& entry) {
    // Two members, both of these names, means nothing else can be in the entry. The names must be
    // checked before the lookups below, because indexing a const object by an absent key is
    // undefined.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value"))
        return "is not {\"type\": ..., \"value\": ...}";
    const json& type = entry["type"];
    const json& value = entry["value"];
    if (type == Kind<int>::NAME) return IsInt(value) ? "" : "is not a 32-bit int";
    if (type == Kind<bool>::NAME) return value.is_boolean() ? "" : "is not a bool";
    if (type == Kind<float>::NAME) return IsFloat(value) ? "" : "is not a float";
    if (type == Kind<std::string>::NAME) return value.is_string() ? "" : "is not a string";
    if (type == Kind<std::vector<int>>::NAME) return IsIntArray(value) ? "" : "is not an int array";
    if (type == Kind<IntGrid>::NAME) return IsIntGrid(value) ? "" : "is not a rectangular int grid";
    return "has an unknown kind";
}

json Encode(int value) {
    return value;
}
json Encode(bool value) {
    return value;
}
json Encode(const std::string& value) {
    return value;
}
json Encode(const std::vector<int>& value) {
    return value;
}
json Encode(float value) {
    // The library would write a NaN or an infinity as null, which IsFloat refuses at the next
    // load.
    if (std::isnan(value)) return NOT_A_NUMBER;
    if (std::isinf(value)) return value > 0 ? INFINITY_WORD : MINUS_INFINITY_WORD;
    return static_cast<double>(value);  // a float is exact as a double, and the double's text round-trips
}
json Encode(const IntGrid& grid) {
    json rows = json::array();
    for (int r = 0; r < grid.Rows(); ++r) {
        // In a 2 x 3 grid row 1 covers indexes 3 to 5. Rows without columns are written as empty
        // arrays, so a 2 x 0 grid comes back as 2 x 0.
        auto begin = grid.Values().begin() + static_cast<std::ptrdiff_t>(r) * grid.Columns();
        rows.push_back(std::vector<int>(begin, begin + grid.Columns()));
    }
    return rows;
}

// Relies on CheckEntry for the range: get<int> narrows a larger number without an error.
void Decode(const json& value, int& out) {
    out = value.get<int>();
}
void Decode(const json& value, bool& out) {
    out = value.get<bool>();
}
void Decode(const json& value, std::string& out) {
    out = value.get<std::string>();
}
void Decode(const json& value, std::vector<int>& out) {
    out = value.get<std::vector<int>>();
}
void Decode(const json& value, float& out) {
    // Comparing a number with a word is simply false, so plain numbers fall through to the last
    // branch.
    if (value == NOT_A_NUMBER)
        out = std::numeric_limits<float>::quiet_NaN();
    else if (value == INFINITY_WORD)
        out = std::numeric_limits<float>::infinity();
    else if (value == MINUS_INFINITY_WORD)
        out = -std::numeric_limits<float>::infinity();
    else
        out = static_cast<float>(value.get<double>());
}
void Decode(const json& value, IntGrid& out) {
    int rows = static_cast<int>(value.size());
    // The first row gives the width for the whole grid, which holds because IsIntGrid demanded
    // rows of equal length.
    int columns = rows == 0 ? 0 : static_cast<int>(value.front().size());
    out = IntGrid(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.Set(r, c, value[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].get<int>());
}

}  // namespace

std::optional<SaveDocument> SaveDocument::Parse(std::string_view text, std::string& why) {
    // With exceptions turned off, a text that does not parse comes back as a discarded value.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        why = "not a JSON object of keys";
        return std::nullopt;
    }
    // One unsound entry refuses the whole text; an empty object passes as a document without keys.
    for (const auto& [key, entry] : parsed.items()) {
        std::string fault = CheckEntry(entry);
        if (!fault.empty()) {
            why = "the entry \"" + key + "\" " + fault;
            return std::nullopt;
        }
    }
    SaveDocument document;
    document.entries = std::move(parsed);
    return document;
}

std::optional<SaveDocument> SaveDocument::Salvage(std::string_view text, std::string& why,
                                                  std::vector<std::string>& rejected) {
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        why = "not a JSON object of keys";
        return std::nullopt;
    }
    SaveDocument document;
    // An entry is moved only after its check, so the document never holds an unsound one. rejected
    // is added to, not cleared, and entries may be dropped until an empty document is returned.
    for (auto& item : parsed.items()) {
        std::string fault = CheckEntry(item.value());
        if (fault.empty())
            document.entries[item.key()] = std::move(item.value());
        else
            rejected.push_back(item.key() + ": " + fault);
    }
    return document;
}

namespace {

// The end of the JSON string that opens at text[at] (a quote): the index past its closing quote, or npos.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote does not end the string.
        // If the text stops there, the loop ends and gives npos.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
        else if (static_cast<unsigned char>(text[i]) < 0x20)
            return std::string_view::npos;  // a string never spans a line
    }
    return std::string_view::npos;
}

// Skips the four characters JSON allows as white space; gives text.size() when nothing else
// follows.
std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// The end of the object that opens at text[at] (a brace), past its closing brace, or npos.
std::size_t ObjectEnd(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        // Strings are stepped over whole, so a brace inside one does not change the depth.
        // Brackets are not matched here; the parser judges the piece later.
        if (text[i] == '"') {
            const std::size_t end = StringEnd(text, i);
            if (end == std::string_view::npos) return end;
            // The loop's ++i then lands just past the closing quote.
            i = end - 1;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

SaveDocument SaveDocument::Recover(std::string_view text, std::vector<std::string>& rejected) {
    std::string why;
    // Salvage gives nothing only before it has looked at an entry, so rejected holds no entries
    // from it when the search below starts.
    if (std::optional<SaveDocument> whole = Salvage(text, why, rejected)) return std::move(*whole);
    rejected.push_back("the text: " + why);
    // Each entry on its own: a key's string, a colon, and an object that parses and is sound. Every quote
    // is tried as the start of a key, so a quote lost to the damage costs no more than its own entry.
    constexpr std::size_t LONGEST_KEY = 256, LONGEST_ENTRY = 4096;
    SaveDocument document;
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string_view::npos) {
        // Each try sees at most 256 + 4096 = 4352 bytes, so a stray quote costs a bounded amount
        // of work, not a scan of the whole rest.
        const std::string_view from = text.substr(at, LONGEST_KEY + LONGEST_ENTRY);
        const std::size_t keyEnd = StringEnd(from.substr(0, LONGEST_KEY), 0);
        // from.size() stands for "not found" in colon and next, which makes each later test fail
        // in turn. For "a": {...} keyEnd and colon are 3 and next is 5, the opening brace.
        const std::size_t colon = keyEnd == std::string_view::npos ? from.size() : SkipSpace(from, keyEnd);
        const std::size_t next =
            colon < from.size() && from[colon] == ':' ? SkipSpace(from, colon + 1) : from.size();
        const std::size_t entryEnd =
            next < from.size() && from[next] == '{' ? ObjectEnd(from, next) : std::string_view::npos;
        if (entryEnd == std::string_view::npos) {
            // Moves on by one character; otherwise find would return the same quote forever.
            ++at;
            continue;
        }
        json key = json::parse(from.substr(0, keyEnd), nullptr, false);
        json entry = json::parse(from.substr(next, entryEnd - next), nullptr, false);
        // is_string comes first because get would throw on a discarded key. When a key occurs
        // twice, the first sound entry stays.
        if (!key.is_string() || entry.is_discarded() || !CheckEntry(entry).empty() ||
            document.Contains(key.get<std::string>())) {
            ++at;
            continue;
        }
        document.entries[key.get<std::string>()] = std::move(entry);
        // entryEnd counts from the start of from, which is at, so this lands past the closing
        // brace and the quotes inside the entry are not tried as keys.
        at += entryEnd;
    }
    return document;
}

bool SaveDocument::Contains(std::string_view key) const {
    return entries.find(key) != entries.end();
}

template <class T>
SaveDocument::Lookup SaveDocument::Get(std::string_view key, T& value) const {
    auto entry = entries.find(key);
    if (entry == entries.end()) return Lookup::Missing;
    if ((*entry)["type"] != Kind<T>::NAME) return Lookup::OtherKind;
    Decode((*entry)["value"], value);
    return Lookup::Found;
}

template <class T>
void SaveDocument::Set(std::string_view key, const T& value) {
    // Replaces the whole entry, even one of another kind, so type and value cannot disagree.
    entries[std::string(key)] = json{{"type", Kind<T>::NAME}, {"value", Encode(value)}};
}

void SaveDocument::Erase(std::string_view key) {
    auto entry = entries.find(key);
    // Erasing a missing key does nothing.
    if (entry != entries.end()) entries.erase(entry);
}

std::string SaveDocument::KindOf(std::string_view key) const {
    auto entry = entries.find(key);
    return entry == entries.end() ? std::string() : (*entry)["type"].get<std::string>();
}

// Set does not look at the encoding of strings, so text that is not UTF-8 is noticed only here,
// when dump throws.
std::string SaveDocument::Dump() const {
    try {
        return entries.dump();
    } catch (const json::exception& e) {
        throw SaveFileError(std::string("a value cannot be stored: ") + e.what());
    }
}

// The templates are defined in this source file, so each kind must be instantiated here for other
// files to link. A new kind also needs its Kind, a branch in CheckEntry, an Encode and a Decode.
#define PURRFALL_SAVE_KIND(T)                                                       \
    template SaveDocument::Lookup SaveDocument::Get<T>(std::string_view, T&) const; \
    template void SaveDocument::Set<T>(std::string_view, const T&);
PURRFALL_SAVE_KIND(int)
PURRFALL_SAVE_KIND(bool)
PURRFALL_SAVE_KIND(float)
PURRFALL_SAVE_KIND(std::string)
PURRFALL_SAVE_KIND(std::vector<int>)
PURRFALL_SAVE_KIND(IntGrid)
#undef PURRFALL_SAVE_KIND

}  // namespace purrfall
