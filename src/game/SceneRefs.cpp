#include "game/SceneRefs.h"

namespace purrfall {

namespace {
std::vector<std::string>& ErrorList() {
    static std::vector<std::string> errors;
    return errors;
}
}  // namespace

GameObject* SceneRefs::Find(const std::string& name) {
    std::size_t n = 0;
    GameObject* object = engine.FindByName(name, &n);
    if (!object) {
        Missing("object \"" + name + "\"");
    } else if (n > 1) {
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
