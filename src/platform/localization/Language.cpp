/*
 * Turns languages into settings codes and names and back, and picks a shipped language for a
 * device locale. The table lookups match exactly, case included, while the locale path lowercases
 * its input first and falls back to English instead of returning nothing.
 */
#include "localization/Language.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace purrfall {

namespace {
// Entries stand in the order of ALL_LANGUAGES, as do those of NAMES: LanguageIndex picks the
// entry, and Find turns a position back into a language. "ja" is at 2, so it gives
// ALL_LANGUAGES[2], Japanese.
constexpr std::array<std::string_view, 7> CODES = {"en", "ko", "ja", "zh-tw", "zh-sc", "es", "pt"};
constexpr std::array<std::string_view, 7> NAMES = {
    "English", "Korean", "Japanese", "ChineseTraditional", "ChineseSimplified", "Spanish", "Portuguese"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::optional<Language> Find(const std::array<std::string_view, 7>& table, std::string_view value) {
    auto it = std::find(table.begin(), table.end(), value);
    if (it == table.end()) return std::nullopt;
    return ALL_LANGUAGES[static_cast<std::size_t>(it - table.begin())];
}
}  // namespace

std::string_view LanguageCode(Language language) {
    return CODES[LanguageIndex(language)];
}

std::string_view LanguageName(Language language) {
    return NAMES[LanguageIndex(language)];
}

std::optional<Language> LanguageFromCode(std::string_view code) {
    return Find(CODES, code);
}

std::optional<Language> LanguageFromName(std::string_view name) {
    return Find(NAMES, name);
}

Language LanguageFromLocale(std::string_view locale) {
    // "pt_BR.UTF-8@euro" → language "pt", region "br"
    std::string lower = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::size_t split = lower.find_first_of("-_");
    // Without a separator split is npos, and substr then takes the whole text.
    std::string language = lower.substr(0, split);
    std::string region = split == std::string::npos ? std::string() : lower.substr(split + 1);

    if (language == "ko") return Language::Korean;
    if (language == "ja") return Language::Japanese;
    if (language == "es") return Language::Spanish;
    if (language == "pt") return Language::Portuguese;
    if (language == "zh") {
        // Only the first separator splits, so "zh-Hant-TW" leaves the region "hant-tw"; hence the
        // prefix test.
        bool traditional = region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant");
        return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
    }
    return Language::English;
}

}  // namespace purrfall
