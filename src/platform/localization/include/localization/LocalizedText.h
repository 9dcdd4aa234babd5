// A label's binding to a term: it remembers the term, its own token hooks and the Localization revision it
// was last rendered at, so a label re-renders exactly when the language, the table or its hooks change.
//
//   if (text.IsStale(localization)) label.SetText(text.Render(localization));
#pragma once

#include <cstdint>
#include <string>

#include "localization/Localization.h"

namespace purrfall {

class LocalizedText {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string term);

    const std::string& Term() const { return term; }
    void SetTerm(std::string newTerm);

    // This label's completion of "{[name]}", asked before the Localization's own hooks.
    void SetTokenHook(std::string name, Localization::TokenHook hook);
    void RemoveTokenHook(const std::string& name);

    // True when the text has never been rendered, or the term, the hooks or the Localization changed since.
    bool IsStale(const Localization& localization) const;
    // Forces the next IsStale to be true (for a label whose hook values changed, e.g. when it is shown).
    void Invalidate() { renderedRevision = 0; }

    // Translates now and remembers the revision.
    const std::string& Render(const Localization& localization);
    // Renders when stale; true when it did.
    bool RefreshIfStale(const Localization& localization);
    // The text of the last render (empty before the first).
    const std::string& Text() const { return text; }

private:
    std::string term;
    Localization::TokenHookTable hooks;
    std::string text;
    std::uint64_t renderedRevision = 0;  // 0: never rendered; Localization revisions start at 1
};

}  // namespace purrfall
