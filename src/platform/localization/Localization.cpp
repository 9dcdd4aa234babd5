/*
 * Holds the term table and turns a term key into text of the current language, with its tokens
 * filled in by hooks. A lookup goes from the table row to the language's column and then through
 * token completion, where a label's own hooks are asked before the shared ones. Changes to the
 * table, the language or the shared hooks advance one revision counter, which tells labels that
 * their text is out of date.
 */
#include "localization/Localization.h"

#include "engine/AssetPath.h"
#include "engine/Log.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace purrfall {

namespace {
constexpr std::string_view TOKEN_OPEN = "{[";
constexpr std::string_view TOKEN_CLOSE = "]}";

// Returns false so that a failing check can log, report and leave LoadTable in one statement.
bool Fail(std::string* error, std::string message) {
    Log::Error(message);
    if (error != nullptr) *error = std::move(message);
    return false;
}
}  // namespace

Localization::Localization(Engine&) {}

std::string Localization::DefaultTablePath() {
    return AssetPath::Of("localization/terms.json");
}

bool Localization::LoadTable(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(error, "Localization: cannot open the term table " + path);
    std::stringstream content;
    content << file.rdbuf();

    // With exceptions turned off by the last argument, bad JSON yields a discarded value, which
    // the next line tests.
    nlohmann::json table = nlohmann::json::parse(content.str(), nullptr, false);
    if (table.is_discarded()) return Fail(error, "Localization: " + path + " is not valid JSON");
    if (!table.is_object() || !table.contains("terms") || !table["terms"].is_object())
        return Fail(error, "Localization: " + path + " has no \"terms\" object");

    // Rows are gathered here and moved into terms after the whole file has passed, so a bad row
    // halfway through leaves the old table intact.
    std::map<std::string, Translations, std::less<>> loaded;
    for (const auto& [key, row] : table["terms"].items()) {
        if (!row.is_object())
            return Fail(error, "Localization: term \"" + key + "\" in " + path + " is not an object");
        Translations translations;
        for (const auto& [code, text] : row.items()) {
            std::optional<Language> column = LanguageFromCode(code);
            if (!column) continue;  // a language we do not ship yet
            if (!text.is_string())
                return Fail(error,
                            "Localization: term \"" + key + "\" has a non-text \"" + code + "\" entry");
            // Columns the row does not mention stay nullopt, which makes a lookup in that language
            // fall back to the key. An empty string counts as a translation.
            translations[LanguageIndex(*column)] = text.get<std::string>();
        }
        loaded.emplace(key, std::move(translations));
    }

    terms = std::move(loaded);
    // Gaps logged for the old table may be logged again if the new one has them too.
    reportedMissing.clear();
    ++revision;
    return true;
}

void Localization::SetLanguage(Language newLanguage) {
    // Setting the same language again leaves the revision alone, which spares labels a needless
    // render.
    if (newLanguage == language) return;
    language = newLanguage;
    ++revision;
}

bool Localization::HasTerm(std::string_view term) const {
    return terms.find(term) != terms.end();
}

std::string Localization::Translate(std::string_view term) const {
    return TranslateWithHooks(term, {});
}

std::string Localization::TranslateWithHooks(std::string_view term, const TokenHookTable& labelHooks) const {
    auto row = terms.find(term);
    if (row == terms.end() || !row->second[LanguageIndex(language)]) {
        ReportMissing(term);
        return std::string(term);
    }
    return CompleteTokens(*row->second[LanguageIndex(language)], &labelHooks);
}

std::string Localization::CompleteTokens(std::string_view text, const TokenHookTable* labelHooks) const {
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t open = text.find(TOKEN_OPEN, at);
        // If no opening mark is found, close becomes npos as well, so one test below ends the loop
        // for a missing opening or closing mark.
        std::size_t close =
            open == std::string_view::npos ? open : text.find(TOKEN_CLOSE, open + TOKEN_OPEN.size());
        if (close == std::string_view::npos) break;
        // In "Hi {[name]}!" open is 3 and close is 9, so the name is the 4 characters from 5, and
        // the scan goes on at 11, the "!".
        std::string_view name = text.substr(open + TOKEN_OPEN.size(), close - open - TOKEN_OPEN.size());
        result.append(text.substr(at, open - at));
        if (const TokenHook* hook = FindHook(name, labelHooks))
            result += (*hook)();
        else
            result.append(text.substr(open, close + TOKEN_CLOSE.size() - open));
        // The scan moves on in the source text, so tokens inside a hook's own output are not
        // completed.
        at = close + TOKEN_CLOSE.size();
    }
    result.append(text.substr(std::min(at, text.size())));
    return result;
}

Localization::HookId Localization::AddTokenHook(std::string name, TokenHook hook) {
    HookId id = nextHookId++;
    hooks.push_back({id, std::move(name), std::move(hook)});
    ++revision;
    return id;
}

void Localization::RemoveTokenHook(HookId id) {
    auto it = std::find_if(hooks.begin(), hooks.end(), [id](const Hook& hook) { return hook.id == id; });
    if (it == hooks.end()) return;
    // An earlier hook of the same name takes effect again, since FindHook searches from the back.
    hooks.erase(it);
    ++revision;
}

Language Localization::DeviceLanguage() const {
    if (!deviceOverride.empty()) return LanguageFromLocale(deviceOverride);
    Language device = Language::English;
    // English stands when SDL returns no list or the first entry has no language.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr) {
            std::string locale = locales[0].language;
            if (locales[0].country != nullptr) locale += std::string("_") + locales[0].country;
            device = LanguageFromLocale(locale);
        }
        // The list belongs to the caller; its strings were copied into locale before this.
        SDL_free(locales);
    }
    return device;
}

void Localization::SetDeviceLanguageOverride(std::string locale) {
    deviceOverride = std::move(locale);
}

const Localization::TokenHook* Localization::FindHook(std::string_view name,
                                                      const TokenHookTable* labelHooks) const {
    if (labelHooks != nullptr) {
        auto own = labelHooks->find(name);
        // An empty function in the label's table does not count, and the search goes on to the
        // shared hooks.
        if (own != labelHooks->end() && own->second) return &own->second;
    }
    auto latest =
        std::find_if(hooks.rbegin(), hooks.rend(), [name](const Hook& hook) { return hook.name == name; });
    // An empty latest hook hides older ones of its name, so the token stays as written. The
    // pointer leads into the hooks vector and is valid only until that changes.
    return latest == hooks.rend() || !latest->complete ? nullptr : &latest->complete;
}

void Localization::ReportMissing(std::string_view term) const {
    std::pair<std::string, Language> gap{std::string(term), language};
    // The insert fails for a pair already seen, so a label that renders repeatedly does not flood
    // the log.
    if (!reportedMissing.insert(gap).second) return;
    Log::Error("Localization: no \"" + std::string(LanguageCode(language)) + "\" text for the term \"" +
               std::string(term) + "\"");
}

}  // namespace purrfall
