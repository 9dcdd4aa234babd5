// The seven languages the game is translated into, with their settings codes ("en", "ko", ...) and the
// names the interface uses for them ("English", "Korean", ...). A language's position in ALL_LANGUAGES is
// its column in the term table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace purrfall {

enum class Language { English, Korean, Japanese, ChineseTraditional, ChineseSimplified, Spanish, Portuguese };

inline constexpr std::array<Language, 7> ALL_LANGUAGES = {
    Language::English,           Language::Korean,  Language::Japanese,  Language::ChineseTraditional,
    Language::ChineseSimplified, Language::Spanish, Language::Portuguese};

inline constexpr std::size_t LanguageIndex(Language language) {
    return static_cast<std::size_t>(language);
}

// "en", "ko", "ja", "zh-tw", "zh-sc", "es", "pt".
std::string_view LanguageCode(Language language);
// "English", "Korean", "Japanese", "ChineseTraditional", "ChineseSimplified", "Spanish", "Portuguese".
std::string_view LanguageName(Language language);
// Exactly one of the seven codes, or nothing.
std::optional<Language> LanguageFromCode(std::string_view code);
// Exactly one of the seven names, or nothing.
std::optional<Language> LanguageFromName(std::string_view name);
// A device locale such as "ja", "pt_BR", "zh-TW", "zh-Hant" or our own "zh-sc": Chinese of Taiwan, Hong
// Kong, Macau or the traditional script is ChineseTraditional, other Chinese is ChineseSimplified, and any
// language we do not ship is English.
Language LanguageFromLocale(std::string_view locale);

}  // namespace purrfall
