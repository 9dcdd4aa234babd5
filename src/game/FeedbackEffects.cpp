/*
 * Small effects that objects carry: a pulsing button, a wiggling icon, methods called by name that
 * put an effect away, and a component that destroys its object after a chosen animator state. The
 * two tweened effects find their target in Awake, start in OnEnable and are killed in OnDisable.
 */
#include "game/FeedbackEffects.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "tween/Tween.h"
#include "ui/Animator.h"
#include "ui/RectTransform.h"

namespace purrfall {

// ---- the pulsing button

void ButtonEffectController::Awake() {
    buttonRect = Object().GetComponent<RectTransform>();
}

void ButtonEffectController::OnEnable() {
    if (!buttonRect) return;
    TweenManager::Of(GetEngine())
        .Scale(Object(), {PULSE_SCALE, PULSE_SCALE, 1.0f}, PULSE_SECONDS)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::BackAndForth);
}

void ButtonEffectController::OnDisable() {
    if (!buttonRect) return;
    // The tween goes first, as it would otherwise write its own scale over the reset below.
    TweenManager::Of(GetEngine()).Kill(Object().Handle());
    Object().transform.localScale = {1.0f, 1.0f, 1.0f};
}

// ---- the wiggling icon

EventIconVibration::EventIconVibration(std::string name) : iconName(std::move(name)) {}

void EventIconVibration::Awake() {
    // An empty name means the object itself, and a child that is not found falls back to it too.
    GameObject* icon = iconName.empty() ? &Object() : Object().FindChild(iconName);
    iconImage = icon ? icon : &Object();
}

void EventIconVibration::OnEnable() {
    GameObject* icon = iconImage.Get();
    if (!icon) return;
    // Drawn anew each time the icon is enabled, in whole seconds.
    lastDelay = Random::RangeInt(5, 15);
    TweenManager::Of(GetEngine())
        .Rotate(*icon, WIGGLE_DEGREES, WIGGLE_SECONDS)
        .SetEase(Ease::InOutQuart)
        .SetBackAndForth(WIGGLES)
        .SetDelay(float(lastDelay));
}

void EventIconVibration::OnDisable() {
    if (GameObject* icon = iconImage.Get()) TweenManager::Of(GetEngine()).Kill(icon->Handle());
}

// ---- animation ends

EffectPopAnimationController::EffectPopAnimationController() {
    RegisterMethod("MoveOrigin", &EffectPopAnimationController::MoveOrigin);
}

void EffectPopAnimationController::MoveOrigin() {
    Object().SetPosition({0.0f, 4000.0f, 0.0f});
    Object().transform.localScale = {RESTING_SCALE, RESTING_SCALE, RESTING_SCALE};
}

UIEffectPopAnimationController::UIEffectPopAnimationController() {
    RegisterMethod("ResetAnim", &UIEffectPopAnimationController::ResetAnim);
    RegisterMethod("SetNativeSize", &UIEffectPopAnimationController::SetNativeSize);
}

void UIEffectPopAnimationController::ResetAnim() {
    Object().SetActive(false);
}

// The name stays callable, but the call changes nothing.
void UIEffectPopAnimationController::SetNativeSize() {}

DestroyAfterAnimation::DestroyAfterAnimation(std::string s) : state(std::move(s)) {}

void DestroyAfterAnimation::Awake() {
    Animator* animator = Object().GetComponent<Animator>();
    if (!animator) return;
    const ObjectHandle self = Object().Handle();
    Engine* engine = &GetEngine();
    animator->AddStateEnterListener([this, self, engine](const std::string& entered, float length) {
        if (entered != state) return;
        // The lambda captures nothing and takes its values as parameters, because parameters are
        // copied into the coroutine's frame, while captures would die with the temporary lambda at
        // the first wait.
        StartSequence([](Engine* e, ObjectHandle h, float seconds) -> Sequence {
            co_await WaitPool::Seconds(seconds);
            // Destroyed by handle and not by pointer, since the object may be gone once the
            // seconds have passed.
            e->Destroy(h);
        }(engine, self, length));
    });
}

}  // namespace purrfall
