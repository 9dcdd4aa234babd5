// A scroll view: the player drags its content inside the view's rectangle; on release the content glides
// on (inertia: the velocity decays by decelerationRate each second) and springs back inside its bounds
// (elastic, over about elasticity seconds). The content is seen through the viewport (or the scroll
// view's own rect, which then clips its children).
//
// The vertical normalised position is 1 with the content's top at the view's top and 0 with its bottom
// at the view's bottom. The begin-drag event runs onBeginDrag's scene calls and the listeners.
//
// The scroll wheel scrolls the innermost scroll view under the pointer: a mouse wheel's notches glide
// the content wheelStep canvas units each (quickly, and inside its bounds); a touchpad's fractional
// scroll follows the fingers at once, touchpadStep units per wheel unit, and coasts on with the
// finger's speed (inertia) when the fingers stop. A wheel scroll is not a drag: no begin-drag event.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/ObjectCall.h"
#include "ui/RectTransform.h"

namespace purrfall {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component {
public:
    ScrollRect();  // StopMovement is also callable by name

    Ref<RectTransform> content;
    // The rect the content is seen through (a child with a RectMask); empty: the scroll view's own rect.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity;  // canvas units per second
    float wheelStep = 180.0f;
    float touchpadStep = 50.0f;
    std::vector<ObjectCall> onBeginDrag;

    void AddBeginDragListener(std::function<void()> listener);

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // Ends the glide at once (the content stays where it is).
    void StopMovement();
    bool IsDragging() const { return dragging; }

    // Driven by the event system: pointer positions in canvas units.
    void BeginDrag(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void EndDrag();
    // A scroll of the wheel over this view: delta as Input::WheelDelta gives it (notches, y away from
    // the player); precise for a touchpad's fractional scroll.
    void Scroll(Vec2 delta, bool precise);
    bool IsWheelGliding() const { return wheelGliding; }
    // One frame of glide and spring, dt seconds of real time.
    void Tick(float dt);

    // The content's offset beyond the view's bounds (zero when inside), canvas units.
    Vec2 OutOfBounds(Vec2 contentPosition) const;

protected:
    // The glide runs on real time after the frame's updates, so a list that game code steers in its
    // own LateUpdate is not fought by its inertia within the frame.
    void LateUpdate() override;

private:
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 position);
    Vec2 Clamp(Vec2 position) const;
    // This view is the innermost scroll view under the pointer.
    bool IsUnderPointer() const;

    std::vector<std::function<void()>> listeners;
    bool dragging = false;
    Vec2 dragStartPointer;
    Vec2 dragStartContent;
    Vec2 previousContent;
    Vec2 springVelocity;
    bool wheelGliding = false;
    Vec2 wheelTarget;
    bool touchpadMoved = false;  // a touchpad scroll moved the content since the last tick
    Vec2 touchpadMove;
};

}  // namespace purrfall
