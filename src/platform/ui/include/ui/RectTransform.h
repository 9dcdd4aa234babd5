// The rectangle of a user-interface element, laid out inside its parent's rectangle.
//
// anchorMin/anchorMax are fractions of the parent's rectangle; pivot is the point of this rectangle
// (fractions of its own size) that the anchored position places; sizeDelta is the size beyond the
// anchors' span (with equal anchors, the size itself). Units are canvas units: the canvas is laid out on
// the 1080 × 1920 reference and scaled (CanvasScaler), y up.
//
// The object's transform carries scale and rotation as for any object; its local position is kept equal
// to (anchor reference point + anchored position). Moving the transform directly (a tween) moves the
// anchored position with it.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

// A rectangle in a rect's own space, relative to its pivot: x, y is its lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // The lower-left corner's offset from the lower-left anchor, and the upper-right's from the upper-right.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    // Anchors to the parent's corners and both offsets to zero: the rect fills its parent.
    void Stretch();

    Rect GetRect() const;
    Vec2 Size() const;
    RectTransform* ParentRect() const;

    // The four corners in canvas space (lower-left, upper-left, upper-right, lower-right), through every
    // scale and rotation above.
    std::array<Vec2, 4> WorldCorners() const;
    bool ContainsWorldPoint(Vec2 canvasPoint) const;

    // Puts the transform's local position where the anchored position says (after the parent changed
    // size, say); adopts a position written straight into the transform first.
    void SyncTransform();

private:
    Vec2 AnchorReference() const;
    void AdoptMovedTransform() const;

    mutable Vec2 anchoredPosition;
    mutable Vec3 writtenPosition;
    mutable bool written = false;
};

}  // namespace purrfall
