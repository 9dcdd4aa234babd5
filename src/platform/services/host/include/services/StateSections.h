// The named parts of the game's state that the headless driver shows (`dump`, `expect`, `print`): each
// section is a function returning JSON, registered by the code that owns the state ("controller",
// "balls", "sound", "savefile", ...), so new parts plug in without the driver knowing them.
//
// A section can also be put together by several owners, each adding its part (AddPart): the parts' fields
// are merged into one object under the section's name ("controller" is the game's controller object, whose
// components each publish their own fields).
//
// One per engine: engine.Service<StateSections>(). A section or part added with an owner object disappears
// when that object is destroyed, so a provider never outlives what it reads. Main thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"

namespace purrfall {

class Engine;

class StateSections {
public:
    using Provider = std::function<nlohmann::json()>;

    explicit StateSections(Engine& engine);

    // Adds the section, or replaces the one of that name.
    void Add(std::string name, Provider provider, ObjectHandle owner = {});
    // Adds the part of that name to the section (or replaces it): the provider returns an object, whose
    // fields join those of the section's other parts. A part's field hides another part's of that name.
    void AddPart(std::string name, std::string part, Provider provider, ObjectHandle owner = {});
    void Remove(std::string_view name);
    bool Has(std::string_view name) const;

    // Writes every live section (or only the one named) into state under its name, in the order they were
    // added. A provider that throws gives {"error": its message} in place of its section, never a failed
    // dump.
    void WriteInto(nlohmann::json& state, std::string_view only = {}) const;

private:
    struct Section {
        std::string name;
        std::string part;  // empty: the whole section
        Provider provider;
        ObjectHandle owner;
    };
    bool IsLive(const Section& section) const;

    Engine& engine;
    std::vector<Section> sections;
};

}  // namespace purrfall
