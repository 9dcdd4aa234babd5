/*
 * Keeps an ordered list of named JSON providers and runs them on demand to build a state object.
 * Entries whose owner has died stay in the list but are skipped by Has and WriteInto. Several
 * entries may share a name, and their objects are then merged in list order.
 */
#include "services/StateSections.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"

namespace purrfall {

StateSections::StateSections(Engine& e) : engine(e) {}

void StateSections::Add(std::string name, Provider provider, ObjectHandle owner) {
    // Only the base section is replaced, keeping its place in the order; parts added by Extend
    // stay. A base whose owner has died is reused in the same way.
    auto it = std::find_if(sections.begin(), sections.end(),
                           [&](const Section& s) { return s.name == name && !s.extends; });
    if (it != sections.end()) {
        it->provider = std::move(provider);
        it->owner = owner;
        return;
    }
    sections.push_back({std::move(name), std::move(provider), owner});
}

void StateSections::Extend(std::string name, Provider provider, ObjectHandle owner) {
    sections.push_back({std::move(name), std::move(provider), owner, true});
}

void StateSections::Remove(std::string_view name) {
    std::erase_if(sections, [&](const Section& s) { return s.name == name; });
}

bool StateSections::Has(std::string_view name) const {
    return std::any_of(sections.begin(), sections.end(),
                       [&](const Section& s) { return s.name == name && IsLive(s); });
}

bool StateSections::IsLive(const Section& section) const {
    return section.owner.IsNull() || engine.IsAlive(section.owner);
}

// Later parts win on equal keys: {"a":1} followed by {"a":2,"b":3} gives {"a":2,"b":3}. If either
// side is not an object, the later value replaces the earlier one.
void StateSections::WriteInto(nlohmann::json& state, std::string_view only) const {
    for (const Section& s : sections) {
        if (!IsLive(s) || (!only.empty() && s.name != only)) continue;
        try {
            nlohmann::json part = s.provider();
            nlohmann::json& into = state[s.name];
            // The parts of a shared section come together, whichever was added first.
            if (into.is_object() && part.is_object())
                into.update(part);
            else
                into = std::move(part);
        } catch (const std::exception& e) {
            // This also replaces what earlier parts wrote under the name.
            state[s.name] = {{"error", e.what()}};
        }
    }
}

}  // namespace purrfall
