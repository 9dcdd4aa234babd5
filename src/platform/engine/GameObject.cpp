/*
 * Keeps the tree of game objects: their activity, their parents and children, and their places in
 * the world. Each object stores its transform relative to its parent, and world values are worked
 * out on request by walking the parent chain. Changes of activity or parent raise one shared
 * counter, which outdates the cached answers of ActiveInHierarchy, and then tell the engine, which
 * wakes, enables or disables the components concerned.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace purrfall {

namespace {
// Turns counterclockwise about z: (1, 0) by 90 degrees gives (0, 1).
Vec3 Rotate(Vec3 p, float degrees) {
    if (degrees == 0.0f) return p;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
// Scale, then rotation, then position: (1, 0) with scale 2, rotation 90 and position (5, 0)
// becomes (2, 0), (0, 2), then (5, 2).
Vec3 LocalToParent(const Transform& t, Vec3 p) {
    Vec3 scaled{p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
    return Rotate(scaled, t.localRotation) + t.localPosition;
}
// Undoes LocalToParent in reverse order: (5, 2) in the same example goes back through (0, 2) and
// (2, 0) to (1, 0).
Vec3 ParentToLocal(const Transform& t, Vec3 p) {
    Vec3 q = Rotate(p - t.localPosition, -t.localRotation);
    // An object scaled to nothing has no inside: every point lies infinitely far from it.
    auto div = [](float a, float b) { return b == 0.0f ? std::numeric_limits<float>::infinity() : a / b; };
    return {div(q.x, t.localScale.x), div(q.y, t.localScale.y), div(q.z, t.localScale.z)};
}
}  // namespace

GameObject::GameObject(Engine& e, ObjectHandle h, std::string n) : engine(e), handle(h), name(std::move(n)) {}

GameObject::~GameObject() = default;

std::uint64_t GameObject::hierarchyChanges = 1;

bool GameObject::ActiveInHierarchy() const {
    // Asked for every component several times a frame: the answer is kept until any object anywhere is
    // switched on or off, moved to another parent or destroyed.
    if (activeKnownAt == hierarchyChanges) return activeKnown;
    bool active = true;
    for (const GameObject* o = this; o; o = o->Parent())
        if (!o->activeSelf) {
            active = false;
            break;
        }
    activeKnown = active;
    activeKnownAt = hierarchyChanges;
    return active;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf) return;
    activeSelf = active;
    // Raised before the engine is told, because ActivationChanged asks ActiveInHierarchy and must
    // not get the old answer.
    ++hierarchyChanges;
    engine.ActivationChanged(*this);
}

GameObject* GameObject::Parent() const {
    return parent.IsNull() ? nullptr : engine.Get(parent);
}

// Follows a path such as "a/b" through direct children, inactive ones included, taking the first
// match at each level. An empty path gives the object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (ObjectHandle h : at->children)
            if (GameObject* c = engine.Get(h); c && c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

// Depth first: a match deep under the first child is found before the second child itself.
GameObject* GameObject::FindDescendant(std::string_view childName) const {
    for (ObjectHandle h : children)
        if (GameObject* c = engine.Get(h)) {
            if (c->name == childName) return c;
            if (GameObject* d = c->FindDescendant(childName)) return d;
        }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldTransform) {
    if (newParent == Parent()) return;
    for (GameObject* p = newParent; p; p = p->Parent())
        if (p == this) return;  // would make a loop
    // The world values are read before the parent changes, since they depend on the old chain.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    if (GameObject* old = Parent()) std::erase(old->children, handle);
    // A null parent makes the object a root. Without keepWorldTransform the local values stay, so
    // the object shifts with its new parent.
    parent = newParent ? newParent->handle : ObjectHandle{};
    ++hierarchyChanges;
    if (newParent) newParent->children.push_back(handle);
    if (keepWorldTransform) {
        const float parentRotation = newParent ? newParent->Rotation() : 0.0f;
        const Vec3 parentScale = newParent ? newParent->LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        // A world rotation of 90 under a parent at 30 becomes a local 60.
        transform.localRotation = worldRotation - parentRotation;
        transform.localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                div(worldScale.z, parentScale.z)};
        SetPosition(worldPosition);
    }
    // The new parent may differ in activity from the old one, so components may have to wake or be
    // switched.
    engine.ActivationChanged(*this);
}

Vec3 GameObject::Position() const {
    const GameObject* p = Parent();
    return p ? p->TransformPoint(transform.localPosition) : transform.localPosition;
}

void GameObject::SetPosition(Vec3 world) {
    const GameObject* p = Parent();
    transform.localPosition = p ? p->InverseTransformPoint(world) : world;
}

// A plain sum, not wrapped at 360: 200 under 200 gives 400.
float GameObject::Rotation() const {
    float r = 0.0f;
    for (const GameObject* o = this; o; o = o->Parent()) r += o->transform.localRotation;
    return r;
}

// Multiplied axis by axis up the chain, leaving rotation out of account.
Vec3 GameObject::LossyScale() const {
    Vec3 s{1, 1, 1};
    for (const GameObject* o = this; o; o = o->Parent())
        s = {s.x * o->transform.localScale.x, s.y * o->transform.localScale.y,
             s.z * o->transform.localScale.z};
    return s;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    // Starts with this object's own transform and works outward to the root.
    for (const GameObject* o = this; o; o = o->Parent()) local = LocalToParent(o->transform, local);
    return local;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->Parent()) chain.push_back(o);
    // Runs from the root inward, the reverse of TransformPoint.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) world = ParentToLocal((*it)->transform, world);
    return world;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Must be set before the engine hears of the component, whose Awake may run before
    // OnComponentAttached returns.
    component->owner = this;
    Component& c = *component;
    lookups.clear();
    components.push_back(std::move(component));
    engine.OnComponentAttached(c);
}

// Only the first component that has the method is called; false also means that none has it.
bool GameObject::CallMethod(const std::string& method, const MethodArg& arg) {
    for (auto& c : components)
        if (c->HasMethod(method)) return c->CallMethod(method, arg);
    return false;
}

}  // namespace purrfall
