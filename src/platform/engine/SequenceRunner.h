// Internal to the engine: owns the coroutine frames of running sequences and resumes them at their points
// of the frame.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Handle.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace purrfall {

class Component;

class SequenceRunner {
public:
    enum class Phase { PhysicsStep, AfterUpdate, EndOfFrame };

    explicit SequenceRunner(const Time& time);
    ~SequenceRunner();

    // Runs the sequence up to its first wait.
    SequenceHandle Start(Component& owner, Sequence sequence);
    // Called from a wait's await_suspend.
    void Suspend(std::uint64_t id, const Wait& wait);
    void Stop(std::uint64_t id);
    void StopOwner(const Component* owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t Count() const { return byId.size(); }

    void Resume(Phase phase);

private:
    struct Entry {
        std::uint64_t id = 0;
        Sequence::Handle handle;
        const Component* owner = nullptr;
        WaitKind kind = WaitKind::NextFrame;
        double resumeAt = 0.0;
        std::uint64_t waitFrame = 0;
        std::shared_ptr<std::function<bool()>> condition;
        bool stopped = false;
        bool running = false;
    };

    bool IsDue(const Entry& e, Phase phase) const;
    void Step(Entry& e);
    void Remove(std::uint64_t id);

    const Time& time;
    std::uint64_t nextId = 1;
    std::vector<std::uint64_t> order;  // start order
    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> byId;
};

}  // namespace purrfall
