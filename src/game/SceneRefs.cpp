#include "game/SceneRefs.h"

namespace purrfall {

namespace {
std::vector<std::string>& ErrorList() {
    static std::vector<std::string> errors;
    return errors;
}
}  // namespace

GameObject* SceneRefs::Find(const std::string& name) {
    GameObject* object = engine.FindByName(name);
    if (!object) {
        Missing("object \"" + name + "\"");
    } else if (const std::size_t n = engine.CountByName(name); n > 1) {
        const std::string message = "The scene has " + std::to_string(n) + " objects named \"" + name + "\"";
        Log::Error(message);
        ErrorList().push_back(message);
    }
    return object;
}

Ref<GameObject> SceneRefs::Object(const std::string& name) {
    return Ref<GameObject>(Find(name));
}

void SceneRefs::Missing(const std::string& what) {
    const std::string message = "The scene lacks " + what;
    Log::Error(message);
    ErrorList().push_back(message);
}

const std::vector<std::string>& SceneRefs::Errors() {
    return ErrorList();
}
void SceneRefs::ClearErrors() {
    ErrorList().clear();
}

}  // namespace purrfall
