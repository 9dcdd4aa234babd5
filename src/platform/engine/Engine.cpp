/*
 * Owns the game objects, drives their components through their life and runs the frame. Objects
 * live in slots reached by handles; an attached component waits for Awake, then for Start, and
 * after that takes part in the frame's phases. RunFrame sets the order: starts, fixed steps,
 * Update, timed calls, sequences, LateUpdate, systems, rendering, and last the removal of
 * destroyed objects. Because Destroy only marks and queues, component pointers stay valid until
 * that last step. Callbacks may change the lists being walked, so the loops here work by index, on
 * copies, or start again.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <unordered_set>

#include "SequenceRunner.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace purrfall {

namespace {
// Sums of binary fractions can fall just short: ten times 0.1 adds up to 0.9999999999999999, which
// must still count as 1.
constexpr double DUE_TOLERANCE = 1e-6;

// A failing behaviour is logged and the frame goes on, as one broken component must not stop the game.
template <class F>
void Guarded(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of " + c.Object().Name() + ": " + e.what());
    }
}
}  // namespace

Engine::Engine() : sequences(std::make_unique<SequenceRunner>(time)) {
    slots.reserve(512);
}

Engine::~Engine() {
    pendingDestroy.clear();
    for (GameObject* root : Roots()) Destroy(root->Handle());
    // The objects go while sequences and services still exist, as DestroyNow stops sequences and
    // runs OnDisable and OnDestroy, which may use a service.
    FlushDestroyed();
    sequences.reset();
    // Services go last-added first, so a service may rely on those listed before it.
    for (auto it = serviceOrder.rbegin(); it != serviceOrder.rend(); ++it) services.erase(*it);
}

// ---- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    // Takes the most recently freed slot before growing the list. DestroyNow has already raised
    // that slot's generation, so handles to its former object do not match the new one.
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    ObjectHandle handle{index, slot.generation};
    slot.object = std::make_unique<GameObject>(*this, handle, std::move(name));
    // Serials keep rising while slots are reused, so sorting by serial gives the order of
    // creation: an object put into freed slot 3 still comes after those in slots 4 to 9.
    slot.serial = nextSerial++;
    ++liveObjects;
    GameObject& object = *slot.object;
    if (parent) {
        object.parent = parent->Handle();
        parent->children.push_back(handle);
    }
    return object;
}

// Null for a handle whose object is gone: index 3 with generation 1 finds nothing once slot 3 has
// moved on to generation 2. An object that is only marked for destruction is still returned.
GameObject* Engine::Get(ObjectHandle handle) const {
    if (handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    return slot.generation == handle.generation ? slot.object.get() : nullptr;
}

// The oldest object of that name wins, active or not. If sharing is given, it receives how many
// objects bear the name, 0 when none does.
GameObject* Engine::FindByName(std::string_view name, std::size_t* sharing) const {
    const Slot* best = nullptr;
    std::size_t n = 0;
    for (const Slot& slot : slots)
        if (slot.object && slot.object->Name() == name) {
            ++n;
            if (!best || slot.serial < best->serial) best = &slot;
        }
    if (sharing) *sharing = n;
    return best ? best->object.get() : nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Unlike FindByName this skips inactive objects. The result runs from oldest to newest, so
// FindWithTag returns the oldest.
std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<const Slot*> found;
    for (const Slot& slot : slots)
        if (slot.object && slot.object->Tag() == tag && slot.object->ActiveInHierarchy())
            found.push_back(&slot);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    std::vector<GameObject*> out;
    for (auto* s : found) out.push_back(s->object.get());
    return out;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<const Slot*> found;
    for (const Slot& slot : slots)
        if (slot.object && slot.object->parent.IsNull()) found.push_back(&slot);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    std::vector<GameObject*> out;
    for (auto* s : found) out.push_back(s->object.get());
    return out;
}

// Marks the whole tree at once, which ends its frame callbacks, but frees nothing: the objects
// stay reachable until FlushDestroyed. Destroying a child after its parent does nothing more,
// since the child is already marked.
void Engine::Destroy(ObjectHandle handle) {
    GameObject* object = Get(handle);
    if (!object || object->destroying) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroying = true;
        for (ObjectHandle c : o.children)
            if (GameObject* child = Get(c)) mark(*child);
    };
    mark(*object);
    pendingDestroy.push_back(handle);
}

// A template of a known name is replaced in place, so a pointer FindTemplate gave out for that
// name then shows the new one.
void Engine::RegisterTemplate(ObjectTemplate objectTemplate) {
    auto it = std::find_if(templates.begin(), templates.end(),
                           [&](const ObjectTemplate& t) { return t.name == objectTemplate.name; });
    if (it != templates.end())
        *it = std::move(objectTemplate);
    else
        templates.push_back(std::move(objectTemplate));
}

const ObjectTemplate* Engine::FindTemplate(std::string_view name) const {
    for (const ObjectTemplate& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

// The raised construction depth holds back Awake while the copy is built, so its components wake
// with parent and position already set. Within an outer construction the copy stays asleep until
// the outermost one ends.
GameObject& Engine::Instantiate(const ObjectTemplate& objectTemplate, Vec3 worldPosition,
                                GameObject* parent) {
    ++constructionDepth;
    GameObject& object = objectTemplate.build(*this);
    if (parent) object.SetParent(parent, false);
    // Comes after SetParent, because a world position is turned into a local one through the
    // parent.
    object.SetPosition(worldPosition);
    // Only the copy wakes now; anything else still waiting (a scene being loaded) keeps its turn.
    if (--constructionDepth == 0) WakePending(&object);
    return object;
}

void Engine::BeginConstruction() {
    ++constructionDepth;
}

void Engine::EndConstruction() {
    // Only the outermost end wakes what was built; an end without a beginning changes nothing.
    if (constructionDepth > 0 && --constructionDepth == 0) WakePending();
}

// ---- lifecycle

void Engine::OnComponentAttached(Component& component) {
    components.push_back(&component);
    // Makes RunPhase collect its members again.
    ++componentsVersion;
    pendingWake.push_back(&component);
    if (constructionDepth == 0) WakePending();
}

// Wakes the waiting components whose objects are active, in the order they were attached. With
// onlyTree given, only those in that object's tree wake; null means no such limit.
void Engine::WakePending(const GameObject* onlyTree) {
    if (constructionDepth > 0) return;
    auto inTree = [onlyTree](const GameObject* o) {
        for (; o; o = o->Parent())
            if (o == onlyTree) return true;
        return false;
    };
    // Awake may add components or objects (an Instantiate wakes its copy before it returns), so this runs
    // nested: each component leaves the list before it wakes, and the scan starts again after each Awake.
    std::size_t i = 0;
    while (i < pendingWake.size()) {
        Component* c = pendingWake[i];
        if (!c || c->awoken) {
            pendingWake.erase(pendingWake.begin() + std::ptrdiff_t(i));
            continue;
        }
        // Stays in the list: a component of an inactive object wakes later, when ActivationChanged
        // calls this again.
        if (!c->owner->ActiveInHierarchy() || c->owner->destroying || (onlyTree && !inTree(c->owner))) {
            ++i;
            continue;
        }
        pendingWake.erase(pendingWake.begin() + std::ptrdiff_t(i));
        c->awoken = true;
        Guarded(*c, "Awake", [&] { c->Awake(); });
        // OnEnable follows Awake directly, while Start waits for the next RunStarts.
        RefreshEnabled(*c);
        pendingStart.push_back(c);
        // Awake may have added or removed entries through a nested call, so the old index means
        // nothing now.
        i = 0;
    }
}

void Engine::ActivationChanged(GameObject& object) {
    // Waking comes first so that Awake precedes OnEnable. The refresh below then passes over
    // components that just had OnEnable, as enabledCalled is set.
    WakePending();
    std::function<void(GameObject&)> refresh = [&](GameObject& o) {
        for (auto& c : o.components) RefreshEnabled(*c);
        for (ObjectHandle h : o.children)
            if (GameObject* child = Get(h)) refresh(*child);
    };
    refresh(object);
}

// Compares what the component should be with what it was last told, so OnEnable and OnDisable
// strictly alternate, beginning with OnEnable. A marked object counts as switched off, which is
// how DestroyNow brings about OnDisable.
void Engine::RefreshEnabled(Component& c) {
    // Counted even before the component is awake, so that RunPhase notices the switch.
    ++enabledSwitches;
    if (!c.awoken) return;
    const bool should = c.enabled && c.owner->ActiveInHierarchy() && !c.owner->destroying;
    if (should && !c.enabledCalled) {
        // Set before the call, so that a refresh from within OnEnable does not call it a second
        // time.
        c.enabledCalled = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!should && c.enabledCalled) {
        c.enabledCalled = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Repeats until nothing is ready, so a component attached by a Start gets its own Start in the
// same pass. Components that are switched off keep waiting.
void Engine::RunStarts() {
    while (true) {
        std::vector<Component*> ready;
        std::vector<Component*> later;
        for (Component* c : pendingStart) {
            if (!c) continue;
            if (c->IsActiveAndEnabled() && !c->owner->destroying)
                ready.push_back(c);
            else
                later.push_back(c);
        }
        // Stored before any Start runs, because a Start can attach components and so add to
        // pendingStart.
        pendingStart = std::move(later);
        if (ready.empty()) return;
        for (Component* c : ready) {
            if (c->started) continue;
            c->started = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
}

void Engine::RunPhase(void (Component::*phase)()) {
    const int index = phase == &Component::FixedUpdate ? 0 : phase == &Component::Update ? 1 : 2;
    // One bit for each phase: 1 for FixedUpdate, 2 for Update, 4 for LateUpdate.
    const unsigned char bit = (unsigned char)(1u << index);
    // The components that take part in the phase and are active and enabled, in the order they were
    // added: made again after components come or go, are switched on or off, or one turned out to have
    // nothing to do in the phase. Components go only at the end of a frame, never inside a phase; those
    // added inside it wait for the next.
    PhaseMembers& members = phaseMembers[index];
    // Fixed on entry, so that components attached during the phase lie beyond the range collected.
    const std::size_t total = components.size();
    auto stale = [&] {
        return members.version != componentsVersion || members.hierarchy != GameObject::hierarchyChanges ||
               members.switches != enabledSwitches;
    };
    auto collect = [&](std::size_t from) {
        members.list.clear();
        for (std::size_t i = from; i < total; ++i)
            if (Component* c = components[i]; c && !(c->skipsPhases & bit) && c->IsActiveAndEnabled())
                members.list.push_back({c, i});
        members.version = componentsVersion;
        members.hierarchy = GameObject::hierarchyChanges;
        members.switches = enabledSwitches;
    };
    if (stale()) collect(0);
    bool partial = false;
    for (std::size_t k = 0; k < members.list.size(); ++k) {
        // Named members, not a structured binding: the browser build's clang cannot capture one below.
        Component* const c = members.list[k].first;
        const std::size_t at = members.list[k].second;
        if (!c->started || c->owner->destroying || !c->IsActiveAndEnabled()) continue;
        Guarded(*c, "a frame callback", [&] { (c->*phase)(); });
        // The component set its skip bit during the call, so the list must be made again without
        // it.
        if (c->skipsPhases & bit) partial = true;
        if (stale()) {
            // The call switched something on or off: the rest of the phase as it now stands.
            collect(at + 1);
            partial = true;
            // The loop's increment wraps this to 0, the start of the new list. With A, B, C, D at
            // 0 to 3, if B switches C off, collect(2) leaves only D, and A and B do not run twice.
            k = std::size_t(-1);
        }
    }
    // The list may cover just the tail of the components, so its version is spoiled to make the
    // next pass collect from the start.
    if (partial) members.version = 0;
}

// Reaches every awake component whose object is not marked for destruction, even if disabled or
// inactive. Components attached during the broadcast are left out, as the count is taken first.
void Engine::Broadcast(const std::function<void(Component&)>& call) {
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (!c || !c->awoken || c->owner->destroying) continue;
        Guarded(*c, "an app notification", [&] { call(*c); });
    }
}

void Engine::NotifyPause(bool paused) {
    Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}
void Engine::NotifyFocus(bool focused) {
    Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}
void Engine::NotifyQuit() {
    Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

// ---- destruction

void Engine::FlushDestroyed() {
    // An OnDestroy may destroy further objects; they land in the emptied queue and go in the next
    // round.
    while (!pendingDestroy.empty()) {
        auto batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        // Null if the object already went as part of another tree in this batch.
        for (ObjectHandle h : batch)
            if (GameObject* o = Get(h)) DestroyNow(*o);
    }
}

// Works in stages across the whole tree: OnDisable everywhere, then OnDestroy, then removal from
// the engine's lists, and only then freeing. Callbacks can therefore still reach the other objects
// of the tree.
void Engine::DestroyNow(GameObject& object) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        // Marked again, as children may have joined the tree since Destroy marked it.
        o.destroying = true;
        tree.push_back(&o);
        for (ObjectHandle h : o.children)
            if (GameObject* child = Get(h)) collect(*child);
    };
    collect(object);
    GameObject::NoteHierarchyChange();

    for (GameObject* o : tree)
        for (auto& c : o->components) RefreshEnabled(*c);  // OnDisable
    for (GameObject* o : tree)
        for (auto& c : o->components)
            if (c->awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });

    // These pointers must leave every engine list before the components are freed below.
    std::unordered_set<Component*> dying;
    for (GameObject* o : tree)
        for (auto& c : o->components) {
            dying.insert(c.get());
            sequences->StopOwner(c.get());
            CancelAllInvokes(*c);
        }
    auto gone = [&](Component* c) { return dying.count(c) > 0; };
    std::erase_if(components, gone);
    ++componentsVersion;
    std::erase_if(pendingWake, gone);
    std::erase_if(pendingStart, gone);

    if (GameObject* parent = object.Parent()) std::erase(parent->children, object.Handle());

    GameObject::NoteHierarchyChange();
    for (GameObject* o : tree) {
        Slot& slot = slots[o->Handle().index];
        auto doomed = std::move(slot.object);
        // Raised before the object is freed, so its handle already finds nothing while its
        // destructor runs. On wrapping around, the generation passes over 0.
        slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
        freeSlots.push_back(o->Handle().index);
        --liveObjects;
        doomed.reset();
    }
}

// ---- time and the frame

void Engine::SetTimeScale(float scale) {
    // A negative scale counts as 0. At 0 the game clock, fixed steps and the waiting time of timed
    // calls stand still, while Update still runs with a delta of 0.
    time.timeScale = std::max(0.0f, scale);
}

void Engine::RunFrame(double unscaledDeltaSeconds, bool render) {
    using Clock = std::chrono::steady_clock;
    auto milliseconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const Clock::time_point frameStart = Clock::now();
    // The clocks add up in double: a long session of 1/60 s frames must not drift.
    const double udt = std::clamp(unscaledDeltaSeconds, 0.0, double(Time::MAXIMUM_DELTA_TIME));
    const double gdt = udt * time.timeScale;
    time.unscaledDeltaTime = static_cast<float>(udt);
    time.deltaTime = static_cast<float>(gdt);
    time.unscaledTime += udt;
    time.time += gdt;
    ++time.frameCount;
    // Moves a tenth of the way to the new delta: from 0.016, a frame of 0.026 gives 0.017. The
    // first frame has nothing to blend with and is taken as it is.
    time.smoothDeltaTime = time.frameCount == 1
                               ? time.deltaTime
                               : time.smoothDeltaTime + (time.deltaTime - time.smoothDeltaTime) * 0.1f;

    RunStarts();

    const Clock::time_point physicsStart = Clock::now();
    fixedAccumulator += gdt;
    const double step = Time::FIXED_DELTA_TIME;
    // Game time is spent in whole steps and the rest carried over: starting from nothing, a frame
    // of two and a half steps runs two and leaves half a step.
    while (fixedAccumulator + DUE_TOLERANCE >= step) {
        fixedAccumulator -= step;
        // deltaTime reads as the fixed step inside the loop, so the frame's own value is kept and
        // put back after each step.
        const float frameDelta = time.deltaTime;
        time.inFixedStep = true;
        time.deltaTime = Time::FIXED_DELTA_TIME;
        time.fixedTime += step;
        RunPhase(&Component::FixedUpdate);
        for (std::size_t i = 0; i < systems.size(); ++i)
            if (systems[i]) systems[i]->PhysicsStep(Time::FIXED_DELTA_TIME);
        sequences->Resume(SequenceRunner::Phase::PhysicsStep);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
    const Clock::time_point physicsEnd = Clock::now();

    // Again, for components attached during the fixed steps, as RunPhase passes over those not
    // started.
    RunStarts();
    RunPhase(&Component::Update);
    RunTimedCalls();
    sequences->Resume(SequenceRunner::Phase::AfterUpdate);
    RunPhase(&Component::LateUpdate);
    for (std::size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->AfterLateUpdate();
    const Clock::time_point renderStart = Clock::now();
    if (render)
        for (std::size_t i = 0; i < systems.size(); ++i)
            if (systems[i]) systems[i]->Render();
    const Clock::time_point renderEnd = Clock::now();
    sequences->Resume(SequenceRunner::Phase::EndOfFrame);
    FlushDestroyed();
    // Entries cleared by RemoveSystem are dropped only here, where no loop is walking the list.
    std::erase(systems, nullptr);

    const double renderMs = milliseconds(renderStart, renderEnd);
    const double physicsMs = milliseconds(physicsStart, physicsEnd);
    // The middle figure is what physics and rendering leave over: a 10 ms frame with 2 ms and 3 ms
    // for them gives 5 ms.
    lastTimings = {physicsMs, milliseconds(frameStart, Clock::now()) - physicsMs - renderMs,
                   render ? renderMs : 0.0, render};
}

// ---- systems

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    // Cleared in place: a system may leave during the frame that runs it.
    for (auto& s : systems)
        if (s == system) s = nullptr;
}

// ---- timed calls

void Engine::Invoke(Component& owner, const std::string& method, float seconds) {
    // Due in game time, with a negative wait counted as 0. The frame number keeps a call from
    // running in the frame that asked for it, so a method that invokes itself with 0 seconds runs
    // once a frame.
    timedCalls.push_back({&owner, owner.Handle(), method, time.time + std::max(0.0f, seconds),
                          timedCallOrder++, time.frameCount});
}

void Engine::CancelInvoke(Component& owner, const std::string& method) {
    // Clearing the owner cancels the call; RunTimedCalls removes the entry later.
    for (std::size_t i = 0; i < timedCalls.size(); ++i)
        if (timedCalls[i].owner == &owner && timedCalls[i].method == method) timedCalls[i].owner = nullptr;
}

void Engine::CancelAllInvokes(Component& owner) {
    for (auto& call : timedCalls)
        if (call.owner == &owner) call.owner = nullptr;
}

bool Engine::IsInvoking(const Component& owner, const std::string& method) const {
    return std::any_of(timedCalls.begin(), timedCalls.end(),
                       [&](const TimedCall& c) { return c.owner == &owner && c.method == method; });
}

// Takes the due calls out of the list before running any, since the methods called may add or
// cancel timed calls.
void Engine::RunTimedCalls() {
    std::vector<TimedCall> due;
    for (std::size_t i = 0; i < timedCalls.size(); ++i) {
        const TimedCall& c = timedCalls[i];
        if (c.owner && c.frame < time.frameCount && time.time + DUE_TOLERANCE >= c.due) {
            due.push_back(c);
            timedCalls[i].owner = nullptr;
        }
    }
    std::erase_if(timedCalls, [](const TimedCall& c) { return c.owner == nullptr; });  // cancelled or taken

    // Earliest due first; calls due at the same moment run in the order they were asked for.
    std::sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const TimedCall& c : due) {
        // An earlier call in this batch may have destroyed the object, so it is looked up again by
        // handle.
        GameObject* object = Get(c.object);
        if (!object || object->destroying) continue;
        if (!c.owner->CallMethod(c.method))
            Log::Error("Timed call to a missing method " + c.method + " on " + object->Name());
    }
}

// ---- sequences

SequenceHandle Engine::StartSequence(Component& owner, Sequence sequence) {
    return sequences->Start(owner, std::move(sequence));
}
void Engine::StopSequence(SequenceHandle handle) {
    sequences->Stop(handle.id);
}
void Engine::StopAllSequences(Component& owner) {
    sequences->StopOwner(&owner);
}
bool Engine::IsSequenceRunning(SequenceHandle handle) const {
    return sequences->IsRunning(handle.id);
}
std::size_t Engine::RunningSequenceCount() const {
    return sequences->Count();
}

}  // namespace purrfall
