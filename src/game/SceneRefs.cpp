/*
 * Looks up scene objects by name on behalf of a component and gathers what goes wrong. A missing
 * or ambiguous name does not stop the lookup: it is logged and added to one list shared by all
 * instances, which stays filled until ClearErrors.
 */
#include "game/SceneRefs.h"

#include <cxxabi.h>

#include <cstdlib>

namespace purrfall {

namespace {
std::vector<std::string>& ErrorList() {
    static std::vector<std::string> errors;
    return errors;
}
}  // namespace

SceneRefs::SceneRefs(Engine& engine, const Component& owner)
    : engine(engine), owner(ClassNameOf(typeid(owner))) {}

// Turns a type such as purrfall::ModeController into "ModeController" for the messages, falling
// back to the raw type name if demangling fails.
std::string SceneRefs::ClassNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates this buffer with malloc, and name already holds its own copy.
    std::free(demangled);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

GameObject* SceneRefs::Find(const std::string& name) {
    std::size_t n = 0;
    GameObject* object = engine.FindByName(name, &n);
    if (!object) {
        Missing("\"" + name + "\", which the scene lacks");
    } else if (n > 1) {
        // A duplicate name is reported, yet the object found is still returned.
        const std::string message = owner + " names \"" + name + "\", and the scene has " +
                                    std::to_string(n) + " objects of that name";
        Log::Error(message);
        ErrorList().push_back(message);
    }
    return object;
}

Ref<GameObject> SceneRefs::Object(const std::string& name) {
    return Ref<GameObject>(Find(name));
}

void SceneRefs::Missing(const std::string& what) {
    const std::string message = owner + " names " + what;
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
