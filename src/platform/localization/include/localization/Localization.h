// The game's translations: one term table (term key × seven languages), the language the interface is
// shown in, and the token hooks that complete "{[name]}" tokens while a text is being translated.
//
// Reach it as an engine service (engine.Service<Localization>()) or make one of your own for a tool or a
// test. Nothing is loaded on construction: the app calls LoadTable(Localization::DefaultTablePath(), ...).
// A term missing from the table, or missing in the current language, translates to its key; each such
// gap is logged once. Labels bind to a term through LocalizedText, which re-renders when Revision() moves.
//
// Single-threaded, like the rest of the engine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localization/Language.h"

namespace purrfall {

class Engine;

class Localization {
public:
    // Gives the text that replaces a "{[name]}" token, computed when the text is translated.
    using TokenHook = std::function<std::string()>;
    using HookId = std::uint64_t;
    // A label's own hooks by token name; they win over the hooks added to the Localization.
    using TokenHookTable = std::map<std::string, TokenHook, std::less<>>;

    Localization() = default;
    // As an engine service.
    explicit Localization(Engine& engine);

    // assets/localization/terms.json of this build.
    static std::string DefaultTablePath();

    // Reads {"languages": [...codes...], "terms": {"Key": {"en": "...", "ko": "...", ...}, ...}}. On any
    // failure the previous table stays, error (when given) says why, and false is returned.
    bool LoadTable(const std::string& path, std::string* error);

    void SetLanguage(Language language);
    Language CurrentLanguage() const { return language; }

    bool HasTerm(std::string_view term) const;
    // The term in the current language with its tokens completed by the hooks; the key itself when the
    // term or its translation is missing.
    std::string Translate(std::string_view term) const;
    // The same, asking labelHooks first for each token.
    std::string TranslateWithHooks(std::string_view term, const TokenHookTable& labelHooks) const;
    // Completes the tokens of an already translated text: every "{[name]}" with a hook is replaced by what
    // the hook gives; tokens without a hook stay as they are.
    std::string CompleteTokens(std::string_view text, const TokenHookTable* labelHooks = nullptr) const;

    // Changes whenever the language, the table or the set of hooks changes.
    std::uint64_t Revision() const { return revision; }

    // The latest hook added for a name is the one used.
    HookId AddTokenHook(std::string name, TokenHook hook);
    void RemoveTokenHook(HookId id);

    // The language of the device (its first preferred locale), or of the override when one is set.
    Language DeviceLanguage() const;
    // A locale such as "ja" or "zh-tw" that stands for the device's (the headless driver's --lang);
    // an empty text clears it.
    void SetDeviceLanguageOverride(std::string locale);

private:
    struct Hook {
        HookId id;
        std::string name;
        TokenHook complete;
    };
    using Translations = std::array<std::optional<std::string>, ALL_LANGUAGES.size()>;

    const TokenHook* FindHook(std::string_view name, const TokenHookTable* labelHooks) const;
    void ReportMissing(std::string_view term) const;

    std::map<std::string, Translations, std::less<>> terms;
    Language language = Language::English;
    std::vector<Hook> hooks;
    HookId nextHookId = 1;
    std::uint64_t revision = 1;
    std::string deviceOverride;
    mutable std::set<std::pair<std::string, Language>, std::less<>> reportedMissing;
};

}  // namespace purrfall
