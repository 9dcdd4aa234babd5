/*
 * Caches the translated text of one term and compares revisions to decide when to translate again.
 * Changes to the term or the label's hooks reset the remembered revision, while changes in the
 * Localization show up as a different number.
 */
#include "localization/LocalizedText.h"

namespace purrfall {

LocalizedText::LocalizedText(std::string term) : term(std::move(term)) {}

void LocalizedText::SetTerm(std::string newTerm) {
    if (newTerm == term) return;
    term = std::move(newTerm);
    Invalidate();
}

void LocalizedText::SetTokenHook(std::string name, Localization::TokenHook hook) {
    hooks[std::move(name)] = std::move(hook);
    Invalidate();
}

void LocalizedText::RemoveTokenHook(const std::string& name) {
    // Removing a name that has no hook keeps the cached text current.
    if (hooks.erase(name) > 0) Invalidate();
}

bool LocalizedText::IsStale(const Localization& localization) const {
    return renderedRevision != localization.Revision();
}

const std::string& LocalizedText::Render(const Localization& localization) {
    text = localization.TranslateWithHooks(term, hooks);
    renderedRevision = localization.Revision();
    return text;
}

bool LocalizedText::RefreshIfStale(const Localization& localization) {
    if (!IsStale(localization)) return false;
    Render(localization);
    return true;
}

}  // namespace purrfall
