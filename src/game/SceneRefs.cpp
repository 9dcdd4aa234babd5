#include "game/SceneRefs.h"

namespace purrfall {

namespace {
std::vector<std::string>& ErrorList() {
    static std::vector<std::string> errors;
    return errors;
}
}  // namespace

Ref<GameObject> SceneRefs::Object(const std::string& name) {
    GameObject* object = engine.FindByName(name);
    if (!object) Missing("object \"" + name + "\"");
    return Ref<GameObject>(object);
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
