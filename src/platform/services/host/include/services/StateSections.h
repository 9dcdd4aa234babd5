// The named parts of the game's state that the headless driver shows (`dump`, `expect`, `print`): each
// section is a function returning JSON, registered by the code that owns the state ("controller",
// "balls", "sound", "savefile", ...), so new parts plug in without the driver knowing them.
//
// One per engine: engine.Service<StateSections>(). A section added with an owner object disappears when
// that object is destroyed, so a provider never outlives what it reads. Main thread only.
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
    // Adds fields to a section that several owners share (each component of the game's controller object
    // publishes its own part of "controller"): its object is written into the section's, after it.
    void Extend(std::string name, Provider provider, ObjectHandle owner = {});
    // Takes the section and every part extending it away.
    void Remove(std::string_view name);
    bool Has(std::string_view name) const;

    // Writes every live section (or only the one named) into state under its name, in the order they were
    // added. A provider that throws gives {"error": its message} in place of its section, never a failed
    // dump.
    void WriteInto(nlohmann::json& state, std::string_view only = {}) const;

private:
    struct Section {
        std::string name;
        Provider provider;
        ObjectHandle owner;
        bool extends = false;
    };
    bool IsLive(const Section& section) const;

    Engine& engine;
    std::vector<Section> sections;
};

}  // namespace purrfall
