#include "services/StateSections.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"

namespace purrfall {

StateSections::StateSections(Engine& e) : engine(e) {}

void StateSections::Add(std::string name, Provider provider, ObjectHandle owner) {
    AddPart(std::move(name), {}, std::move(provider), owner);
}

void StateSections::AddPart(std::string name, std::string part, Provider provider, ObjectHandle owner) {
    auto it = std::find_if(sections.begin(), sections.end(),
                           [&](const Section& s) { return s.name == name && s.part == part; });
    if (it != sections.end()) {
        it->provider = std::move(provider);
        it->owner = owner;
        return;
    }
    sections.push_back({std::move(name), std::move(part), std::move(provider), owner});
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

void StateSections::WriteInto(nlohmann::json& state, std::string_view only) const {
    std::vector<std::string_view> begun;  // the sections this call has written a first part of
    for (const Section& s : sections) {
        if (!IsLive(s) || (!only.empty() && s.name != only)) continue;
        nlohmann::json value;
        try {
            value = s.provider();
        } catch (const std::exception& e) {
            value = {{"error", e.what()}};
        }
        const bool first = std::find(begun.begin(), begun.end(), s.name) == begun.end();
        if (first) begun.push_back(s.name);
        nlohmann::json& slot = state[s.name];
        if (first || !slot.is_object() || !value.is_object())
            slot = std::move(value);
        else
            slot.update(value);
    }
}

}  // namespace purrfall
