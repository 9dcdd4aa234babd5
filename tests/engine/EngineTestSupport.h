// Small probes for the engine tests: a component and a system that write what happens to a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall::test {

using Journal = std::vector<std::string>;

// Sixty frames of this length make one second of unscaled time, so the tests turn waits into frame
// counts: 0.5 s is 30 frames.
constexpr double FRAME = 1.0 / 60.0;

inline void RunFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(FRAME);
}

// The journal is borrowed and must outlive every callback, so tests declare it before the engine.
// Per-frame callbacks stay silent unless everyFrame is set, which keeps expected journals short.
class Probe : public Component {
public:
    Probe(Journal* j, std::string n, bool everyFrame = false)
        : journal(j), name(std::move(n)), frames(everyFrame) {
        // These strings are the names that Invoke and CallMethod look up, so renaming one breaks
        // the tests that pass it.
        RegisterMethod("Ping", &Probe::Ping);
        RegisterMethod("Take", &Probe::Take);
    }
    void Ping() { Write("ping"); }
    // Keeps one decimal and cuts off the rest: 2.5 is written as "take 25".
    void Take(float v) { Write("take " + std::to_string(int(v * 10))); }
    void Write(const std::string& what) { journal->push_back(name + ":" + what); }

    // Runs after "start" is written; an empty function is skipped.
    std::function<void(Probe&)> onStart;

protected:
    void Awake() override { Write("awake"); }
    void OnEnable() override { Write("enable"); }
    void Start() override {
        Write("start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override {
        if (frames) Write("fixed");
    }
    void Update() override {
        if (frames) Write("update");
    }
    void LateUpdate() override {
        if (frames) Write("late");
    }
    void OnDisable() override { Write("disable"); }
    void OnDestroy() override { Write("destroy"); }

private:
    Journal* journal;
    std::string name;
    bool frames;
};

// Its entries carry no name prefix and mark where the system hooks fall among the component
// callbacks.
class ProbeSystem : public EngineSystem {
public:
    explicit ProbeSystem(Journal* j) : journal(j) {}
    void PhysicsStep(float) override { journal->push_back("physics"); }
    void AfterLateUpdate() override { journal->push_back("tweens"); }
    void Render() override { journal->push_back("render"); }

private:
    Journal* journal;
};

}  // namespace purrfall::test
