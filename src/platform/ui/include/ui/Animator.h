// Plays keyframed animations declared in the scene. A trigger starts the clip of that name from its
// beginning; the clip then runs its tracks every frame and, as their times pass, its events (a method
// called by name on this object's components, e.g. "MoveOrigin" at the end of a pop). After the last
// frame the clip holds its end values and the animator goes back to idle (or on to the clip named in
// next, or round again when it loops).
//
// Tracks animate this object or a child (path of names): scale and position are relative to the values
// the object had when the clip started (a multiplier and an offset, so an effect scaled before its
// trigger keeps its size), rotation adds degrees, alpha and color are absolute and go to the object's
// Graphic, CanvasGroup or SpriteRenderer.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Method.h"

namespace purrfall {

enum class AnimatedProperty { Scale, Position, Rotation, Alpha, Color };

struct Keyframe {
    float time = 0.0f;
    std::array<float, 4> value{0, 0, 0, 0};
};

struct AnimationTrack {
    std::string path;  // empty: the animator's own object
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<Keyframe> keys;  // in time order
};

struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    MethodArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::string next;  // the clip after this one; empty: idle
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // The value of a track at time t (linear between keys, held before the first and after the last).
    static std::array<float, 4> Sample(const AnimationTrack& track, float t);
};

class Animator : public Component {
public:
    static constexpr const char* IDLE = "Idle";

    Animator();  // SetTrigger is also callable by name

    std::vector<AnimationClip> clips;
    float speed = 1.0f;
    bool unscaledTime = false;

    // Starts the clip of that name; an unknown trigger is logged and ignored.
    void SetTrigger(const std::string& name);
    const std::string& CurrentState() const { return state; }
    bool IsPlaying() const { return playing != nullptr; }
    float StateTime() const { return stateTime; }
    // Runs as each state begins, with the state's name and length in seconds.
    void AddStateEnterListener(std::function<void(const std::string& state, float length)> listener);

    const AnimationClip* FindClip(const std::string& name) const;

protected:
    void Update() override;

private:
    struct Base {
        Vec3 scale;
        Vec3 position;
        float rotation = 0.0f;
    };
    void Enter(const AnimationClip& clip);
    void Apply(float t);
    void RunEvents(float from, float to);

    const AnimationClip* playing = nullptr;
    std::string state = IDLE;
    float stateTime = 0.0f;
    std::vector<Base> bases;  // one per track of the playing clip
    std::vector<std::function<void(const std::string&, float)>> stateListeners;
};

}  // namespace purrfall
