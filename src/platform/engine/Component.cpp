/*
 * Passes a component's requests on to the engine that runs its object, reached through owner.
 * GameObject::Attach sets owner, so the calls that go through it need an attached component and
 * cannot be made in a constructor. Timed calls and sequences are filed under this component, which
 * lets the engine drop them when the object is destroyed.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall {

Component::~Component() = default;

ObjectHandle Component::Handle() const {
    return owner->Handle();
}
Engine& Component::GetEngine() const {
    return owner->GetEngine();
}

// OnEnable or OnDisable runs before this returns, if the component is awake and its object active.
void Component::SetEnabled(bool enable) {
    if (enable == enabled) return;
    enabled = enable;
    GetEngine().RefreshEnabled(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner->ActiveInHierarchy();
}

bool Component::CallMethod(const std::string& name, const MethodArg& arg) {
    return methods.Call(name, arg);
}

void Component::Invoke(const std::string& method, float seconds) {
    GetEngine().Invoke(*this, method, seconds);
}
void Component::CancelInvoke(const std::string& method) {
    GetEngine().CancelInvoke(*this, method);
}
void Component::CancelAllInvokes() {
    GetEngine().CancelAllInvokes(*this);
}
bool Component::IsInvoking(const std::string& method) const {
    return GetEngine().IsInvoking(*this, method);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetEngine().StartSequence(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle handle) {
    GetEngine().StopSequence(handle);
}
void Component::StopAllSequences() {
    GetEngine().StopAllSequences(*this);
}
bool Component::IsSequenceRunning(SequenceHandle handle) const {
    return GetEngine().IsSequenceRunning(handle);
}

}  // namespace purrfall
