// The small interface effects that sit on scene objects and effect templates:
//   ButtonEffectController - a button that pulses (scale 1.1 and back, without end) while it is shown;
//   EventIconVibration - an icon that wiggles five times, once per showing, after a random 5-14 s;
//   EffectPopAnimationController - parks a pooled merge effect when its pop animation ends (MoveOrigin);
//   UIEffectPopAnimationController - hides an interface pop when its animation ends (ResetAnim);
//   DestroyAfterAnimation - destroys its object once an animator state has played out.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class RectTransform;

class ButtonEffectController : public Component {
public:
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_SECONDS = 0.5f;

    Ref<RectTransform> buttonRect;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class EventIconVibration : public Component {
public:
    static constexpr float WIGGLE_DEGREES = 10.0f;
    static constexpr float WIGGLE_SECONDS = 0.07f;
    static constexpr int WIGGLES = 5;

    // The child that wiggles (by name; the object itself when empty).
    explicit EventIconVibration(std::string iconName = "");

    Ref<GameObject> iconImage;
    // The delay the last showing drew, whole seconds 5..14.
    int lastDelay = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string iconName;
};

class EffectPopAnimationController : public Component {
public:
    static constexpr float RESTING_SCALE = 100.0f;

    EffectPopAnimationController();
    // Out of view at (0, 4000, 0), back at the resting scale the next merge scales from.
    void MoveOrigin();
};

class UIEffectPopAnimationController : public Component {
public:
    UIEffectPopAnimationController();
    void ResetAnim();
    // Called by some animations; there is nothing to do.
    void SetNativeSize();
};

class DestroyAfterAnimation : public Component {
public:
    // The animator state (clip name) that ends this object's life.
    explicit DestroyAfterAnimation(std::string state);

protected:
    void Awake() override;

private:
    std::string state;
};

}  // namespace purrfall
