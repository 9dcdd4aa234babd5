// The game's runtime: the scene objects, their components, the clocks and the frame loop.
//
// One frame (RunFrame), in this order: pending Starts → physics steps (fixed 0.02 s of game time, as many as
// the accumulated game time allows; each: FixedUpdate, every system's PhysicsStep, then sequences waiting
// for the physics step) → pending Starts → Update → due timed calls, then due sequences → LateUpdate →
// every system's AfterLateUpdate (tweens) → Render (when asked) → sequences waiting for the end of the
// frame → deferred destruction.
//
// Everything runs on one thread; nothing here is locked.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Method.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace purrfall {

class Component;
class GameObject;
class Engine;

// A piece of the platform that takes part in the frame (physics, tweens, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Simulates one fixed step of dt seconds and delivers what it collected.
    virtual void PhysicsStep(float /*dt*/) {}
    // After every LateUpdate of the frame.
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
};

// What the phases of the last frame cost, in milliseconds of wall time (for the headless driver's --stats).
struct FrameTimings {
    double physicsMs = 0.0;  // the physics steps: FixedUpdate, the systems' PhysicsStep, their sequences
    double updateMs = 0.0;   // Starts, Update, timed calls, sequences, LateUpdate, tweens, end of frame
    double renderMs = 0.0;   // the systems' Render; 0 when the frame was not drawn
    bool rendered = false;
};

// Builds an object tree; the engine gives it its place and wakes it. Scene templates (balls, pops) are these.
struct ObjectTemplate {
    std::string name;
    std::function<GameObject&(Engine&)> build;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- objects
    // A new active root object (or a child of parent). Its components wake as they are added.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Get(ObjectHandle handle) const;
    bool IsAlive(ObjectHandle handle) const { return Get(handle) != nullptr; }
    // The first object of that name, active or not, in creation order.
    // The first made of the objects with that name; sharing, when given, is how many have it.
    GameObject* FindByName(std::string_view name, std::size_t* sharing = nullptr) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> Roots() const;
    std::size_t ObjectCount() const { return liveObjects; }
    // Marks the object and its children for destruction at the end of the frame; idempotent.
    void Destroy(ObjectHandle handle);

    void RegisterTemplate(ObjectTemplate objectTemplate);
    const ObjectTemplate* FindTemplate(std::string_view name) const;
    // Builds a copy of the template at a world position under parent; it wakes before this returns.
    GameObject& Instantiate(const ObjectTemplate& objectTemplate, Vec3 worldPosition,
                            GameObject* parent = nullptr);

    // While construction is open (nested), components added do not wake; they wake, in the order they were
    // added, when the outermost construction ends. Scene loading and templates use this so that every Awake
    // sees all components of its tree.
    void BeginConstruction();
    void EndConstruction();

    // ---- time
    const Time& GetTime() const { return time; }
    void SetTimeScale(float scale);

    // Runs one frame of unscaledDeltaSeconds real time (capped at Time::MAXIMUM_DELTA_TIME).
    void RunFrame(double unscaledDeltaSeconds, bool render = true);
    const FrameTimings& LastFrameTimings() const { return lastTimings; }

    // ---- app notifications
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    // ---- systems and services
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // The engine's one T, made with T(Engine&) on first use and kept until the engine ends
    // (after every object is gone).
    template <class T>
    T& Service() {
        auto it = services.find(std::type_index(typeid(T)));
        if (it != services.end()) return *std::any_cast<std::shared_ptr<T>>(it->second);
        auto made = std::make_shared<T>(*this);
        services.emplace(std::type_index(typeid(T)), made);
        serviceOrder.push_back(std::type_index(typeid(T)));
        return *made;
    }
    template <class T>
    T* FindService() const {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second).get();
    }

    // ---- timed calls and sequences (normally reached through Component)
    void Invoke(Component& owner, const std::string& method, float seconds);
    void CancelInvoke(Component& owner, const std::string& method);
    void CancelAllInvokes(Component& owner);
    bool IsInvoking(const Component& owner, const std::string& method) const;
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences(Component& owner);
    bool IsSequenceRunning(SequenceHandle handle) const;
    std::size_t RunningSequenceCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<GameObject> object;
        std::uint64_t serial = 0;  // creation order
    };
    struct TimedCall {
        Component* owner;
        ObjectHandle object;
        std::string method;
        double due;
        std::uint64_t order;
        std::uint64_t frame;  // calls never run in the frame that scheduled them
    };

    void OnComponentAttached(Component& component);
    // Wakes what waits and is active; only the components of that tree when one is given.
    void WakePending(const GameObject* onlyTree = nullptr);
    void ActivationChanged(GameObject& object);
    void RefreshEnabled(Component& component);
    void RunStarts();
    void RunPhase(void (Component::*phase)());
    void RunTimedCalls();
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void Broadcast(const std::function<void(Component&)>& call);

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveObjects = 0;
    std::uint64_t nextSerial = 1;
    std::vector<Component*> components;   // every live component, in the order they were added
    std::uint64_t componentsVersion = 1;  // counts changes of components
    std::uint64_t enabledSwitches = 0;    // counts components switched on or off
    struct PhaseMembers {
        std::vector<std::pair<Component*, std::size_t>> list;  // with the index in components
        // What the list was made from: componentsVersion, the hierarchy's changes, enabledSwitches.
        std::uint64_t version = 0, hierarchy = 0, switches = 0;
    };
    PhaseMembers phaseMembers[3];  // FixedUpdate, Update, LateUpdate
    std::vector<Component*> pendingWake;
    std::vector<Component*> pendingStart;
    std::vector<ObjectHandle> pendingDestroy;
    int constructionDepth = 0;

    std::vector<ObjectTemplate> templates;
    std::vector<TimedCall> timedCalls;
    std::uint64_t timedCallOrder = 0;
    std::unique_ptr<SequenceRunner> sequences;

    std::vector<EngineSystem*> systems;
    std::unordered_map<std::type_index, std::any> services;
    std::vector<std::type_index> serviceOrder;

    Time time;
    double fixedAccumulator = 0.0;
    FrameTimings lastTimings;
};

}  // namespace purrfall
