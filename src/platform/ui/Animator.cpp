/*
 * Plays keyframed clips on an object and the children its tracks name. SetTrigger looks a clip up
 * and enters it, which records the targets' transforms as bases, tells the listeners and applies
 * time zero. Update then advances the time, samples the tracks on top of the bases and fires the
 * events it passes, until the clip loops, hands over to its next clip or goes idle. Listeners and
 * events may switch clips, so playing is compared with the clip at hand before work on it goes on.
 */
#include "ui/Animator.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {

std::array<float, 4> AnimationClip::Sample(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (keys.empty()) return {0, 0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    // Finds the first key at or after t and blends from the one before it, which needs the keys in
    // time order. Keys at 1 and 3 with t = 1.5 give u = 0.25. Two keys at the same time make a
    // jump: the earlier value holds at that time, the later one takes over just after it.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            std::array<float, 4> v;
            for (int k = 0; k < 4; ++k) v[k] = Lerp(a.value[k], b.value[k], u);
            return v;
        }
    }
    return keys.back().value;
}

Animator::Animator() {
    RegisterMethod("SetTrigger", &Animator::SetTrigger);
}

// Returns a pointer into clips, which playing then keeps, so the elements of clips must stay in
// place while a clip plays.
const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

void Animator::AddStateEnterListener(std::function<void(const std::string&, float)> listener) {
    stateListeners.push_back(std::move(listener));
}

void Animator::SetTrigger(const std::string& name) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) {
        Log::Error("Animator on \"" + Object().Name() + "\" has no animation \"" + name + "\"");
        return;
    }
    Enter(*clip);
}

namespace {
GameObject* TrackTarget(GameObject& self, const AnimationTrack& track) {
    return track.path.empty() ? &self : self.FindChild(track.path);
}
}  // namespace

void Animator::Enter(const AnimationClip& clip) {
    playing = &clip;
    state = clip.name;
    stateTime = 0.0f;
    // One base per track, in the same order; a track whose target is not found keeps its default
    // slot, so that the indices in Apply still match.
    bases.assign(clip.tracks.size(), {});
    for (std::size_t i = 0; i < clip.tracks.size(); ++i)
        if (GameObject* target = TrackTarget(Object(), clip.tracks[i]))
            bases[i] = {target->transform.localScale, target->transform.localPosition,
                        target->transform.localRotation};
    // Works on a copy, since a listener may add another listener during the loop.
    const auto listeners = stateListeners;
    for (const auto& listener : listeners) listener(clip.name, clip.length);
    if (playing != &clip) return;  // a listener started another clip
    Apply(0.0f);
    // RunEvents leaves out its lower bound, so starting from -1 lets events at time 0 fire.
    RunEvents(-1.0f, 0.0f);
}

void Animator::Apply(float t) {
    for (std::size_t i = 0; i < playing->tracks.size(); ++i) {
        const AnimationTrack& track = playing->tracks[i];
        GameObject* target = TrackTarget(Object(), track);
        if (!target) continue;
        const auto v = AnimationClip::Sample(track, t);
        const Base& base = bases[i];
        Transform& tr = target->transform;
        switch (track.property) {
            case AnimatedProperty::Scale:
                // Scale keys multiply the base, while position and rotation keys are added to it:
                // a base scale of 2 with a key of 1.5 gives 3. The base's z is kept.
                tr.localScale = {base.scale.x * v[0], base.scale.y * v[1], base.scale.z};
                break;
            case AnimatedProperty::Position:
                tr.localPosition = {base.position.x + v[0], base.position.y + v[1], base.position.z};
                break;
            case AnimatedProperty::Rotation:
                tr.localRotation = base.rotation + v[0];
                break;
            case AnimatedProperty::Alpha:
            case AnimatedProperty::Color: {
                // Alpha and colour replace the current value, with no base. A Graphic is tried
                // first, then a SpriteRenderer; a CanvasGroup is used only if both are absent, and
                // only for alpha.
                const bool alphaOnly = track.property == AnimatedProperty::Alpha;
                auto paint = [&](Color& c) {
                    c = alphaOnly ? Color{c.r, c.g, c.b, v[0]} : Color{v[0], v[1], v[2], v[3]};
                };
                if (auto* g = target->GetComponent<Graphic>())
                    paint(g->color);
                else if (auto* s = target->GetComponent<SpriteRenderer>())
                    paint(s->color);
                else if (auto* group = target->GetComponent<CanvasGroup>(); group && alphaOnly)
                    group->alpha = v[0];
                break;
            }
        }
    }
}

void Animator::RunEvents(float from, float to) {
    const AnimationClip* clip = playing;
    for (const AnimationEvent& event : clip->events) {
        // The range is open at the start and closed at the end, so an event at 0.5 fires once when
        // frames step from 0.4 to 0.5 to 0.6. Events fire in list order, not sorted by time.
        if (!(event.time > from && event.time <= to)) continue;
        if (!Object().CallMethod(event.method, event.arg))
            Log::Error("Animation \"" + clip->name + "\" on \"" + Object().Name() + "\" calls " +
                       event.method + ", which no component of the object has");
        // The event may have started another clip or stopped this object.
        if (playing != clip || !IsActiveAndEnabled()) return;
    }
}

void Animator::Update() {
    if (!playing) return;
    const Time& time = GetEngine().GetTime();
    const float dt = (unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * speed;
    const AnimationClip* clip = playing;
    const float before = stateTime;
    stateTime += dt;
    if (stateTime < clip->length) {
        Apply(stateTime);
        RunEvents(before, stateTime);
        return;
    }
    // The end pose and the remaining events come before any loop or handover, so a frame that
    // oversteps the end does not lose them.
    Apply(clip->length);
    RunEvents(before, clip->length);
    if (playing != clip) return;
    if (clip->loop && clip->length > 0.0f) {
        // Round again from the values the clip began with, so a looping pulse does not grow.
        stateTime = std::fmod(stateTime, clip->length);
        Apply(stateTime);
        RunEvents(-1.0f, stateTime);
        return;
    }
    if (const AnimationClip* next = clip->next.empty() ? nullptr : FindClip(clip->next)) {
        Enter(*next);
        return;
    }
    // Going idle leaves the last pose in place. The state is cleared before the listeners are
    // told, so that a clip started by one of them is not wiped out.
    playing = nullptr;
    state = IDLE;
    stateTime = 0.0f;
    const auto listeners = stateListeners;
    for (const auto& listener : listeners) listener(IDLE, 0.0f);
}

}  // namespace purrfall
