#include "services/DriverGameHooks.h"

#include "engine/Engine.h"

namespace purrfall {

namespace {
// The engine's slot for the hooks; a service so that it ends with the engine.
struct HooksSlot {
    explicit HooksSlot(Engine&) {}
    DriverGameHooks* hooks = nullptr;
    ObjectHandle owner;
};
}  // namespace

void DriverGameHooks::Attach(Engine& engine, DriverGameHooks& hooks, ObjectHandle owner) {
    HooksSlot& slot = engine.Service<HooksSlot>();
    slot.hooks = &hooks;
    slot.owner = owner;
}

void DriverGameHooks::Detach(Engine& engine, const DriverGameHooks& hooks) {
    HooksSlot& slot = engine.Service<HooksSlot>();
    if (slot.hooks == &hooks) slot = HooksSlot(engine);
}

DriverGameHooks* DriverGameHooks::Find(Engine& engine) {
    HooksSlot& slot = engine.Service<HooksSlot>();
    if (slot.hooks && !slot.owner.IsNull() && !engine.IsAlive(slot.owner)) slot.hooks = nullptr;
    return slot.hooks;
}

}  // namespace purrfall
