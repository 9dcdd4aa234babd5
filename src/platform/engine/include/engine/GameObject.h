// A scene object: a name, a tag, a physics layer, an active flag, a place in the object tree, a transform
// and its components. Objects are owned by the Engine; hold them by ObjectHandle, never by pointer across
// frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace purrfall {

class Engine;

// Local placement relative to the parent. Rotation is about the z axis, in degrees, counter-clockwise.
struct Transform {
    Vec3 localPosition;
    float localRotation = 0.0f;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
};

class GameObject {
public:
    GameObject(Engine& engine, ObjectHandle handle, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& GetEngine() const { return engine; }
    ObjectHandle Handle() const { return handle; }

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int newLayer) { layer = newLayer; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    // Something changed which objects are active in their hierarchy (the engine's destruction).
    static void NoteHierarchyChange() { ++hierarchyChanges; }
    void SetActive(bool active);
    // True from the moment the object is destroyed until it is gone at the end of the frame.
    bool IsDestroying() const { return destroying; }
    bool SurvivesSceneLoads() const { return surviveSceneLoads; }
    void MarkSurvivesSceneLoads() { surviveSceneLoads = true; }

    // The object tree.
    GameObject* Parent() const;
    const std::vector<ObjectHandle>& Children() const { return children; }
    // A direct child by name, or a path of names separated by '/'.
    GameObject* FindChild(std::string_view path) const;
    // The first object of that name anywhere below this one (depth first).
    GameObject* FindDescendant(std::string_view childName) const;
    void SetParent(GameObject* newParent, bool keepWorldTransform);

    Transform transform;
    Vec3 Position() const;  // world position
    void SetPosition(Vec3 world);
    float Rotation() const;   // world rotation, degrees
    Vec3 LossyScale() const;  // world scale
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first component that is a T. Components are only ever added to an object, so the answer for a
    // type is kept until the next one is added (layout and drawing ask the same questions every frame).
    template <class T>
    T* GetComponent() const {
        const void* key = &LookupKey<T>::key;
        for (const Lookup& l : lookups)
            if (l.type == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        lookups.push_back({key, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls the named method on the first component that has it; false when none has it or the
    // argument does not fit.
    bool CallMethod(const std::string& method, const MethodArg& arg = {});

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);

    Engine& engine;
    ObjectHandle handle;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool destroying = false;
    bool surviveSceneLoads = false;
    ObjectHandle parent;
    std::vector<ObjectHandle> children;
    std::vector<std::unique_ptr<Component>> components;
    template <class T>
    struct LookupKey {
        static inline const char key = 0;
    };
    struct Lookup {
        const void* type;
        void* found;
    };
    mutable std::vector<Lookup> lookups;
    static std::uint64_t hierarchyChanges;
    mutable std::uint64_t activeKnownAt = 0;
    mutable bool activeKnown = false;
};

}  // namespace purrfall

#include "engine/Engine.h"

namespace purrfall {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (ObjectHandle h : children)
        if (GameObject* child = engine.Get(h))
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace purrfall
