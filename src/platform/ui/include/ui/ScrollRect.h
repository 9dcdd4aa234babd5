// A scroll view: the player drags its content inside the view's rectangle; on release the content glides
// on (inertia: the velocity decays by decelerationRate each second) and springs back inside its bounds
// (elastic, over about elasticity seconds). The content is seen through the viewport (or the scroll
// view's own rect, which then clips its children).
//
// The vertical normalised position is 1 with the content's top at the view's top and 0 with its bottom
// at the view's bottom. The begin-drag event runs onBeginDrag's scene calls and the listeners.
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

    std::vector<std::function<void()>> listeners;
    bool dragging = false;
    Vec2 dragStartPointer;
    Vec2 dragStartContent;
    Vec2 previousContent;
    Vec2 springVelocity;
};

}  // namespace purrfall
