// Tweens: a value moved from where it is to an end value over a duration, on game time (or real time on
// request), with an easing curve, a delay, loops, and update/completion callbacks. Each tween may name a
// target object; it ends quietly when that object is destroyed, and Kill(target) ends all of the target's.
//
// Loops: SetBackAndForth(n) plays there and back n times (n round trips; -1 without end) and so ends where
// it began: "blink to 1 and back twice" is SetBackAndForth(2). SetLoops(n, Restart) plays n times from the
// start.
//
// A tween captures its start value when it begins to play (after its delay), and advances from the frame
// after it was made.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "tween/Ease.h"

namespace purrfall {

enum class LoopType { Restart, BackAndForth };

struct TweenState;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state(std::move(s)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // plays: how many times the tween runs one way (-1: without end).
    Tween& SetLoops(int plays, LoopType type);
    Tween& SetBackAndForth(int roundTrips);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween; with complete, it jumps to its end value and runs its completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::shared_ptr<TweenState> state;
};

struct TweenState {
    ObjectHandle target;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int plays = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    // Called with the eased progress; capture is true on the first call, to take the start value.
    std::function<void(float progress, bool capture)> apply;

    bool killed = false;
    bool started = false;
    std::uint64_t createdFrame = 0;
    float delayLeft = 0.0f;
    float elapsed = 0.0f;
    int leg = 0;
};

class TweenManager : public EngineSystem {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    static TweenManager& Of(Engine& engine) { return engine.Service<TweenManager>(); }

    // Local scale, local position, world position and z rotation (degrees) of an object.
    Tween Scale(GameObject& object, Vec3 to, float duration);
    Tween LocalMove(GameObject& object, Vec3 to, float duration);
    Tween Move(GameObject& object, Vec3 to, float duration);
    Tween Rotate(GameObject& object, float zDegrees, float duration);
    // A plain number from one value to another, handed to onValue each frame.
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue,
                ObjectHandle target = {});

    // Any value type with a Lerp (float, Vec2, Vec3, Color) read and written through the two functions.
    template <class T>
    Tween To(ObjectHandle target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
        auto start = std::make_shared<T>();
        return Add(target, duration, [get, set, end, start](float p, bool capture) {
            if (capture) *start = get();
            set(Lerp(*start, end, p));
        });
    }

    // Ends every tween of the target; returns how many ended.
    int Kill(ObjectHandle target, bool complete = false);
    bool IsTweening(ObjectHandle target) const;
    std::size_t ActiveCount() const;

    void AfterLateUpdate() override;

private:
    Tween Add(ObjectHandle target, float duration, std::function<void(float, bool)> apply);
    static void Finish(TweenState& s);

    Engine& engine;
    std::vector<std::shared_ptr<TweenState>> tweens;
};

}  // namespace purrfall
