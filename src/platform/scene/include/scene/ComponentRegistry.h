// Maps the component types named in scene files to the code that makes them. A factory reads the
// component's settings once, when the file is loaded (so every error shows at load time), and returns
// the builder that adds the component to an object; templates run the builder again for each copy.
//
//   ComponentRegistry::Of(engine).Register("MainController", [](ComponentReader& r) {
//       const float speed = r.Float("followSpeed", 17.5f);
//       return [speed](GameObject& o) { o.AddComponent<MainController>().followSpeed = speed; };
//   });
//   ComponentRegistry::Of(engine).Register<BlinkController>("BlinkController");  // no settings
//
// The user-interface components (and the physics ones) are registered from the start.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "scene/ComponentReader.h"

namespace purrfall {

class ComponentRegistry {
public:
    using Builder = std::function<void(GameObject&)>;
    using Factory = std::function<Builder(ComponentReader&)>;

    explicit ComponentRegistry(Engine& engine);
    static ComponentRegistry& Of(Engine& engine) { return engine.Service<ComponentRegistry>(); }

    void Register(const std::string& type, Factory factory);
    template <class T>
    void Register(const std::string& type) {
        Register(type,
                 [](ComponentReader&) -> Builder { return [](GameObject& o) { o.AddComponent<T>(); }; });
    }
    const Factory* Find(const std::string& type) const;

private:
    std::unordered_map<std::string, Factory> factories;
};

}  // namespace purrfall
