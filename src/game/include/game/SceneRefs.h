// Binding of scene references by name. The controllers find the objects the scene file declares when the
// scene wakes; a missing object (or one without the wanted component) is an error that names it, logged
// and collected so start-up can refuse a broken scene instead of playing on with holes in it.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"

namespace purrfall {

class SceneRefs {
public:
    explicit SceneRefs(Engine& engine) : engine(engine) {}

    // The object of that name; empty, with the error recorded, when the scene has none.
    Ref<GameObject> Object(const std::string& name);
    // The component T on the object of that name.
    template <class T>
    Ref<T> Get(const std::string& name) {
        GameObject* object = Find(name);
        if (!object) return {};
        T* component = object->GetComponent<T>();
        if (!component) Missing("object \"" + name + "\" has no " + typeid(T).name());
        return Ref<T>(component);
    }
    // The component T on a child of the named path below an object.
    template <class T>
    Ref<T> Child(GameObject* parent, const std::string& path) {
        GameObject* child = parent ? parent->FindChild(path) : nullptr;
        T* component = child ? child->template GetComponent<T>() : nullptr;
        if (!component) Missing("child \"" + path + "\" of \"" + (parent ? parent->Name() : "?") + "\"");
        return Ref<T>(component);
    }

    // Every problem found since the start of the process, oldest first.
    static const std::vector<std::string>& Errors();
    static void ClearErrors();

private:
    // The object of that name, with the error recorded when there is none or more than one (a lookup by a
    // shared name finds whichever was made first, which is a fault waiting to happen).
    GameObject* Find(const std::string& name);
    void Missing(const std::string& what);

    Engine& engine;
};

}  // namespace purrfall

// Binds a field to the scene object of the same name (PURRFALL_BIND_OBJECT(startPanel)), or a label field
// `name_Text` to the Label of the object `name` (PURRFALL_BIND_LABEL(headerCoinText)), with a SceneRefs
// called scene in scope. The field's name is the object's name, so the two cannot drift apart.
#define PURRFALL_BIND_OBJECT(field) field = scene.Object(#field)
#define PURRFALL_BIND_LABEL(field) field##_Text = scene.Get<Label>(#field)
