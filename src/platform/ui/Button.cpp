/*
 * Derives a button's state from its flags and fades its graphic's tint towards that state's
 * colour. SetPressed and SetHovered only store a flag; Update notices that the wanted colour has
 * changed and starts a new fade. Click is a separate path, which runs the configured calls and
 * then the added listeners.
 */
#include "ui/Button.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"

namespace purrfall {

void Button::AddListener(std::function<void()> listener) {
    listeners.push_back(std::move(listener));
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::GroupInteractable(Object());
}

void Button::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    // A call may destroy this button's object; copy what is needed first.
    const auto calls = onClick;
    const auto handlers = listeners;
    GameObject& self = Object();
    for (const ObjectCall& call : calls) call.Run(self);
    for (const auto& handler : handlers) handler();
}

ButtonState Button::State() const {
    // The order sets the priority: disabled beats pressed, and pressed beats hovered.
    if (!IsInteractable()) return ButtonState::Disabled;
    if (pressed) return ButtonState::Pressed;
    return hovered ? ButtonState::Highlighted : ButtonState::Normal;
}

void Button::SetPressed(bool down) {
    pressed = down;
}

void Button::SetHovered(bool over) {
    hovered = over;
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return Object().GetComponent<Graphic>();
}

Color Button::StateColor() const {
    Color c = colors.normalColor;
    switch (State()) {
        case ButtonState::Normal:
            c = colors.normalColor;
            break;
        case ButtonState::Highlighted:
            c = colors.highlightedColor;
            break;
        case ButtonState::Pressed:
            c = colors.pressedColor;
            break;
        case ButtonState::Selected:
            c = colors.selectedColor;
            break;
        case ButtonState::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // Clamped after multiplying, so a channel of 0.8 with a multiplier of 1.5 gives 1.
    return {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
}

void Button::Update() {
    Graphic* graphic = Target();
    if (!graphic) return;
    const Color want = StateColor();
    if (!tintStarted) {
        tintStarted = true;
        tintFrom = tintTo = want;
        // The first update counts the fade as already over, so the button takes its colour at
        // once.
        fadeElapsed = colors.fadeDuration;
    } else if (!(want == tintTo)) {
        // Starts from the tint now on the graphic, so a fade interrupted halfway turns without a
        // jump.
        tintFrom = graphic->stateTint;
        tintTo = want;
        fadeElapsed = 0.0f;
    }
    // Fades run on real time: a paused game still has living buttons.
    fadeElapsed += GetEngine().GetTime().unscaledDeltaTime;
    const float t = colors.fadeDuration > 0.0f ? Clamp01(fadeElapsed / colors.fadeDuration) : 1.0f;
    graphic->stateTint = Lerp(tintFrom, tintTo, t);
}

void Button::OnDisable() {
    pressed = false;
    hovered = false;
    // Makes the next Update snap to its colour instead of fading from an old one.
    tintStarted = false;
    if (Graphic* graphic = Target()) graphic->stateTint = StateColor();
}

}  // namespace purrfall
