// Timed sequences: C++20 coroutines owned by a component. A sequence runs until its first wait when it is
// started and resumes after the wait: seconds of game time, seconds of real time, the next frame, the end of
// the frame, the next physics step, or a condition. A sequence stops when its object is destroyed, or by
// its handle; waits on game time freeze at time scale 0.
//
//   Sequence Blink() {
//       co_await WaitPool::Seconds(0.5f);
//       ...
//   }
//   StartSequence(Blink());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Coroutine.h"

namespace purrfall {

class SequenceRunner;

enum class WaitKind { GameSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Condition };

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;
        std::uint64_t id = 0;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept;
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine frame over to a runner; the Sequence is empty afterwards.
    Handle Release();

private:
    explicit Sequence(Handle h) : handle(h) {}
    Handle handle;
};

// Identifies a started sequence; stays valid (and reports "not running") after it ends.
struct SequenceHandle {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// What a sequence awaits. Waits are cheap values; the pooled ones below are shared objects.
class Wait {
public:
    WaitKind Kind() const { return kind; }
    double Seconds() const { return seconds; }

    struct Awaiter {
        const Wait& wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Sequence::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{*this}; }

    static Wait RealSeconds(double seconds) { return Wait(WaitKind::RealSeconds, seconds); }
    static Wait NextFrame() { return Wait(WaitKind::NextFrame, 0.0); }
    static Wait Until(std::function<bool()> condition);

protected:
    Wait(WaitKind k, double s) : kind(k), seconds(s) {}

private:
    WaitKind kind;
    double seconds;
    std::shared_ptr<std::function<bool()>> condition;
    friend class SequenceRunner;
};

// The shared table of reusable waits: one object per distinct duration in seconds (created on first use,
// room for 100 from the start), one end-of-frame wait and one physics-step wait.
class WaitPool {
public:
    static const Wait& Seconds(float seconds);
    static const Wait& EndOfFrame();
    static const Wait& PhysicsStep();
    static std::size_t DurationCount();
};

}  // namespace purrfall
