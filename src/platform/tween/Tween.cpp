/*
 * Steps tweens once per AfterLateUpdate; the manager holds shared states, and the handles it
 * returns edit those same states. The object helpers pass a getter and a setter through To into
 * Add, which puts the new state on the list. Each step uses up the delay, eases the elapsed
 * fraction, applies it and counts legs until the plays run out. Ending a tween only marks its
 * state as killed, and the list is trimmed after the walk, so callbacks can kill or add tweens
 * during it.
 */
#include "tween/Tween.h"

#include <algorithm>

namespace purrfall {

// ---- Tween (the handle)

Tween& Tween::SetEase(Ease ease) {
    if (state) state->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Starts the whole delay afresh, even if part of an earlier one has run; a negative delay
    // counts as none.
    if (state) state->delay = state->delayLeft = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int plays, LoopType type) {
    if (state) {
        // Any negative count is stored as -1, without end, and zero is raised to one play.
        state->plays = plays < 0 ? -1 : std::max(1, plays);
        state->loopType = type;
    }
    return *this;
}
Tween& Tween::SetBackAndForth(int roundTrips) {
    // A round trip is two one-way plays, so 2 round trips become 4 plays.
    return SetLoops(roundTrips < 0 ? -1 : 2 * roundTrips, LoopType::BackAndForth);
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (state) state->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state) state->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state) state->onComplete = std::move(callback);
    return *this;
}
void Tween::Kill(bool complete) {
    if (!state || state->killed) return;
    // Set before the callback runs, so that a Kill of the same tween from inside it returns at
    // once.
    state->killed = true;
    if (complete) {
        // A finite, even number of back-and-forth plays ends at the start: 4 plays complete at 0,
        // 3 plays at 1. An endless tween completes at 1.
        const bool backAtStart =
            state->loopType == LoopType::BackAndForth && state->plays > 0 && state->plays % 2 == 0;
        // A tween that has not played yet must capture its start value in this call, because apply
        // interpolates from it.
        state->apply(backAtStart ? 0.0f : 1.0f, !state->started);
        if (state->onComplete) state->onComplete();
    }
}
bool Tween::IsActive() const {
    return state && !state->killed;
}

// ---- TweenManager

TweenManager::TweenManager(Engine& e) : engine(e) {
    engine.AddSystem(this);
}

TweenManager::~TweenManager() {
    engine.RemoveSystem(this);
}

Tween TweenManager::Add(ObjectHandle target, float duration, std::function<void(float, bool)> apply) {
    auto s = std::make_shared<TweenState>();
    s->target = target;
    s->duration = std::max(0.0f, duration);
    s->apply = std::move(apply);
    s->createdFrame = engine.GetTime().frameCount;
    tweens.push_back(s);
    return Tween(s);
}

Tween TweenManager::Scale(GameObject& object, Vec3 to, float duration) {
    Engine* e = &engine;
    ObjectHandle h = object.Handle();
    // The lambdas look the object up by its handle at each call and skip the write if Get finds
    // nothing, because Kill with complete can still call them once the object is gone. The other
    // object helpers work the same way.
    return To<Vec3>(
        h,
        [e, h] {
            return e->Get(h) ? e->Get(h)->transform.localScale : Vec3{1, 1, 1};
        },
        [e, h](Vec3 v) {
            if (GameObject* o = e->Get(h)) o->transform.localScale = v;
        },
        to, duration);
}

Tween TweenManager::LocalMove(GameObject& object, Vec3 to, float duration) {
    Engine* e = &engine;
    ObjectHandle h = object.Handle();
    return To<Vec3>(
        h, [e, h] { return e->Get(h) ? e->Get(h)->transform.localPosition : Vec3{}; },
        [e, h](Vec3 v) {
            if (GameObject* o = e->Get(h)) o->transform.localPosition = v;
        },
        to, duration);
}

Tween TweenManager::Move(GameObject& object, Vec3 to, float duration) {
    Engine* e = &engine;
    ObjectHandle h = object.Handle();
    return To<Vec3>(
        h, [e, h] { return e->Get(h) ? e->Get(h)->Position() : Vec3{}; },
        [e, h](Vec3 v) {
            if (GameObject* o = e->Get(h)) o->SetPosition(v);
        },
        to, duration);
}

Tween TweenManager::Rotate(GameObject& object, float zDegrees, float duration) {
    Engine* e = &engine;
    ObjectHandle h = object.Handle();
    return To<float>(
        h, [e, h] { return e->Get(h) ? e->Get(h)->transform.localRotation : 0.0f; },
        [e, h](float v) {
            if (GameObject* o = e->Get(h)) o->transform.localRotation = v;
        },
        zDegrees, duration);
}

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onValue,
                          ObjectHandle target) {
    // Both ends are known from the start, so the capture flag is ignored.
    return Add(target, duration, [from, to, onValue](float p, bool) { onValue(Lerp(from, to, p)); });
}

int TweenManager::Kill(ObjectHandle target, bool complete) {
    int n = 0;
    // Walks by index and holds its own pointer to the state, since a completion callback may add
    // tweens and so reallocate the vector. A null target matches nothing here.
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        auto s = tweens[i];
        if (!s->killed && s->target == target && !target.IsNull()) {
            Tween(s).Kill(complete);
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsTweening(ObjectHandle target) const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [&](const auto& s) { return !s->killed && s->target == target; });
}

std::size_t TweenManager::ActiveCount() const {
    // Killed states stay on the list until the next step trims it, so they are left out of the
    // count.
    return std::count_if(tweens.begin(), tweens.end(), [](const auto& s) { return !s->killed; });
}

void TweenManager::Finish(TweenState& s) {
    s.killed = true;
    if (s.onComplete) s.onComplete();
}

void TweenManager::AfterLateUpdate() {
    const Time& time = engine.GetTime();
    // Callbacks may start new tweens; they join the list and begin next frame.
    const std::size_t n = tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto s = tweens[i];  // keeps the state alive through its callbacks
        if (s->killed || s->createdFrame == time.frameCount) continue;
        if (!s->target.IsNull() && !engine.IsAlive(s->target)) {
            s->killed = true;
            continue;
        }
        float dt = s->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (s->delayLeft > 0.0f) {
            s->delayLeft -= dt;
            if (s->delayLeft > 0.0f) continue;
            // Time beyond the delay goes into the tween: with 0.02 s left and a 0.05 s frame,
            // delayLeft falls to -0.03 and the tween begins 0.03 s in.
            dt = -s->delayLeft;
            s->delayLeft = 0.0f;
        }
        s->elapsed += dt;
        // One long frame may finish several legs: with a duration of 0.1, 0.25 elapsed and no end
        // of plays, t is 1, 1 and then 0.5.
        while (!s->killed) {
            const float t = s->duration <= 0.0f ? 1.0f : std::min(1.0f, s->elapsed / s->duration);
            // Odd legs of a back-and-forth tween feed 1 - t to the curve, so the way back retraces
            // the way there.
            const bool forward = s->loopType == LoopType::Restart || s->leg % 2 == 0;
            const float p = Evaluate(s->ease, forward ? t : 1.0f - t);
            s->apply(p, !s->started);
            s->started = true;
            if (s->onUpdate) s->onUpdate();
            // If apply or onUpdate killed the tween, the leg must not be counted, or Finish could
            // run the completion callback after the kill.
            if (t < 1.0f || s->killed) break;
            ++s->leg;
            if (s->plays >= 0 && s->leg >= s->plays) {
                Finish(*s);
                break;
            }
            if (s->duration <= 0.0f) break;  // an endless zero-length loop advances once a frame
            s->elapsed -= s->duration;
        }
    }
    std::erase_if(tweens, [](const auto& s) { return s->killed; });
}

}  // namespace purrfall
