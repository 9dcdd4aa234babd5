// Binding of scene references by name. The controllers find the objects the scene file declares when the
// scene wakes; a missing object (or one without the wanted component) is an error that names both the
// component that asked and the object, logged and collected (Errors) so that a test of the scene, or
// start-up, can refuse a broken scene instead of playing on with holes in it.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"

namespace purrfall {

class SceneRefs {
public:
    // owner: the component that binds (its class names the errors).
    SceneRefs(Engine& engine, const Component& owner);

    // The object of that name; empty, with the error recorded, when the scene has none.
    Ref<GameObject> Object(const std::string& name);
    // The component T on the object of that name.
    template <class T>
    Ref<T> Get(const std::string& name) {
        GameObject* object = Find(name);
        if (!object) return {};
        T* component = object->GetComponent<T>();
        if (!component)
            Missing("\"" + name + "\" as a " + ClassNameOf(typeid(T)) + ", and that object has none");
        return Ref<T>(component);
    }
    // The component T on a child of the named path below an object.
    template <class T>
    Ref<T> Child(GameObject* parent, const std::string& path) {
        GameObject* child = parent ? parent->FindChild(path) : nullptr;
        T* component = child ? child->template GetComponent<T>() : nullptr;
        if (!component)
            Missing("the child \"" + path + "\" of \"" + (parent ? parent->Name() : "?") +
                    "\", which the scene lacks");
        return Ref<T>(component);
    }

    // Every problem found since the start of the process, oldest first.
    static const std::vector<std::string>& Errors();
    static void ClearErrors();
    // A class's name as its source spells it, without the namespace.
    static std::string ClassNameOf(const std::type_info& type);

private:
    // The object of that name, with the error recorded when there is none or more than one (a lookup by a
    // shared name finds whichever was made first, which is a fault waiting to happen).
    GameObject* Find(const std::string& name);
    void Missing(const std::string& what);

    Engine& engine;
    std::string owner;
};

}  // namespace purrfall

// Binds a field to the scene object of the same name (PURRFALL_BIND_OBJECT(startPanel)), or a label field
// `name_Text` to the Label of the object `name` (PURRFALL_BIND_LABEL(headerCoinText)), with a SceneRefs
// called scene in scope. The field's name is the object's name, so the two cannot drift apart.
#define PURRFALL_BIND_OBJECT(field) field = scene.Object(#field)
#define PURRFALL_BIND_LABEL(field) field##_Text = scene.Get<Label>(#field)
