// A typed reference to a component through its object's handle: empty once the object is destroyed.
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) {  // NOLINT: a component converts to its reference
        if (component) {
            engine = &component->GetEngine();
            handle = component->Handle();
            cached = component;
        }
    }
    T* Get() const { return engine && engine->IsAlive(handle) ? cached : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectHandle Handle() const { return Get() ? handle : ObjectHandle{}; }
    GameObject* Object() const { return Get() ? engine->Get(handle) : nullptr; }
    void Reset() { *this = Ref(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    Engine* engine = nullptr;
    ObjectHandle handle;
    T* cached = nullptr;  // valid exactly while the handle is alive: components live as long as their object
};

}  // namespace purrfall
