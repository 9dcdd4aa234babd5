// Internal: the parsed text form shared by the save file and the settings store, one JSON object of keys,
// each entry {"type": kind, "value": value}. A document is only ever built from a text that passed every
// check, so each entry it holds decodes as its kind.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace purrfall {

class SaveDocument {
public:
    enum class Lookup { Found, Missing, OtherKind };

    SaveDocument() = default;
    // Nothing, with the reason in why, when the text is not a document of this form.
    static std::optional<SaveDocument> Parse(std::string_view text, std::string& why);
    // As Parse, but an entry that is not sound is left out and named in rejected ("key: why"), so the
    // sound entries of a partly damaged text survive. Nothing only when the text is no JSON object.
    static std::optional<SaveDocument> Salvage(std::string_view text, std::string& why,
                                               std::vector<std::string>& rejected);

    // As Salvage, and a text that is no JSON at all (a flipped bit in a brace or a quote, a torn tail) still
    // gives every entry "key": {"type": ..., "value": ...} that reads whole and sound. Never nothing.
    static SaveDocument Recover(std::string_view text, std::vector<std::string>& rejected);

    bool Contains(std::string_view key) const;
    // T is int, bool, float, std::string, std::vector<int> or IntGrid.
    template <class T>
    Lookup Get(std::string_view key, T& value) const;
    template <class T>
    void Set(std::string_view key, const T& value);
    void Erase(std::string_view key);
    // The kind name stored for a key ("int", "intGrid", ...); empty when missing.
    std::string KindOf(std::string_view key) const;

    // The text form; SaveFileError when a string is not UTF-8.
    std::string Dump() const;

private:
    nlohmann::json entries = nlohmann::json::object();
};

}  // namespace purrfall
