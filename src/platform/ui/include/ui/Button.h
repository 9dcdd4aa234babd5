// A clickable element. A press that goes down and comes up on the button (without becoming a scroll
// drag) clicks it: every scene call in onClick runs, in order, then every listener. The colour set tints
// the target graphic (the Graphic on the same object unless set) for each state and fades between them
// over fadeDuration seconds of real time.
//
// A button clicks only while it is interactable: its own switch and every enclosing CanvasGroup's.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/Graphic.h"
#include "ui/ObjectCall.h"

namespace purrfall {

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

enum class ButtonState { Normal, Highlighted, Pressed, Selected, Disabled };

class Button : public Component {
public:
    ColorBlock colors;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on this object
    std::vector<ObjectCall> onClick;
    // The button the keyboard focus lands on first when its panel opens (its main action), rather than
    // the first in reading order.
    bool defaultFocus = false;

    void AddListener(std::function<void()> listener);
    // What a full press does; nothing when the button is not interactable or not active.
    void Click();
    bool IsInteractable() const;

    ButtonState State() const;
    // Called by the event system as the pointer goes down on the button or lets go, and as a mouse rests
    // over it or leaves it.
    void SetPressed(bool pressed);
    void SetHovered(bool hovered);

protected:
    void Update() override;
    void OnDisable() override;

private:
    Graphic* Target() const;
    Color StateColor() const;

    std::vector<std::function<void()>> listeners;
    bool pressed = false;
    bool hovered = false;
    Color tintFrom;
    Color tintTo;
    float fadeElapsed = 0.0f;
    bool tintStarted = false;
};

}  // namespace purrfall
