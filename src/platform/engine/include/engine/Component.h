// A behaviour attached to a scene object. The engine calls its lifecycle in this order: Awake when the
// object is first active, OnEnable/OnDisable as it becomes active and enabled or not, Start before its first
// frame, then FixedUpdate every physics step, Update every frame, LateUpdate after all updates, and OnDestroy
// when the object goes away (at the end of the frame in which it was destroyed).
#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/Method.h"
#include "engine/Sequence.h"

namespace purrfall {

class Engine;
class GameObject;

class Component {
public:
    virtual ~Component();

    GameObject& Object() const { return *owner; }
    ObjectHandle Handle() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool enable);
    bool IsActiveAndEnabled() const;

    // Calls a method registered under that name; false when there is none or the argument does not fit.
    bool CallMethod(const std::string& name, const MethodArg& arg = {});
    bool HasMethod(const std::string& name) const { return methods.Has(name); }

    // Timed calls by name on game time.
    void Invoke(const std::string& method, float seconds);
    void CancelInvoke(const std::string& method);
    void CancelAllInvokes();
    bool IsInvoking(const std::string& method) const;

    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    // App notifications, delivered to every awake component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component whose class leaves one of these out is not called for it again (most have nothing to
    // do every frame).
    virtual void FixedUpdate() { skipsPhases |= FIXED_UPDATE; }
    virtual void Update() { skipsPhases |= UPDATE; }
    virtual void LateUpdate() { skipsPhases |= LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    template <class T, class R, class... P>
    void RegisterMethod(const std::string& name, R (T::*fn)(P...)) {
        methods.Add(name, MethodTable::Wrap(static_cast<T*>(this), fn));
    }
    // The same with the first parameter fixed: one member function answers a numbered family of names.
    template <class T, class R, class B, class... P>
    void RegisterMethod(const std::string& name, R (T::*fn)(B, P...), B bound) {
        methods.Add(name, MethodTable::WrapBound(static_cast<T*>(this), fn, bound));
    }

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner = nullptr;
    MethodTable methods;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    enum : unsigned char { FIXED_UPDATE = 1, UPDATE = 2, LATE_UPDATE = 4 };
    unsigned char skipsPhases = 0;  // the frame phases the class does not take part in
};

}  // namespace purrfall
