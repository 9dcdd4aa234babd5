/*
 * Places a rectangle relative to its parent's rectangle from anchors, pivot, sizeDelta and an
 * anchored position, and keeps that in step with the object's local position. Sizes are worked out
 * on demand by climbing the parents, so nothing here goes stale when a parent is resized, but the
 * transform itself moves only when SyncTransform or a setter writes it. The last written position
 * is remembered, which is how a move made directly on the transform is noticed and turned back
 * into an anchored position.
 */
#include "ui/RectTransform.h"

#include "engine/GameObject.h"

namespace purrfall {

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = Object().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Without a parent rect the size is just sizeDelta. Anchors 0 to 1 in a parent 200 wide with
// sizeDelta -20 give 180.
Vec2 RectTransform::Size() const {
    const Vec2 parent = ParentRect() ? ParentRect()->Size() : Vec2{};
    return {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
}

Rect RectTransform::GetRect() const {
    const Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return {};
    const Rect p = parent->GetRect();
    const Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    return {Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
}

void RectTransform::AdoptMovedTransform() const {
    const Vec3 local = Object().transform.localPosition;
    // Only x and y are compared, so a change of z alone is not taken as a move.
    if (written && local.x == writtenPosition.x && local.y == writtenPosition.y) return;
    // Someone moved the transform itself (a tween, SetPosition, a new parent): that is the new place.
    anchoredPosition = local.XY() - AnchorReference();
    writtenPosition = local;
    written = true;
}

Vec2 RectTransform::AnchoredPosition() const {
    AdoptMovedTransform();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    Vec3& local = Object().transform.localPosition;
    const Vec2 at = AnchorReference() + position;
    local.x = at.x;
    local.y = at.y;
    writtenPosition = local;
    written = true;
}

void RectTransform::SyncTransform() {
    // Adopting comes first, or writing the old anchored position back would undo a move made on
    // the transform.
    AdoptMovedTransform();
    SetAnchoredPosition(anchoredPosition);
}

Vec2 RectTransform::OffsetMin() const {
    const Vec2 a = AnchoredPosition();
    return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    const Vec2 a = AnchoredPosition();
    return {a.x + sizeDelta.x * (1.0f - pivot.x), a.y + sizeDelta.y * (1.0f - pivot.y)};
}

// Moves one edge and leaves OffsetMax as it was: with pivot 0.5, a change of 10 shrinks sizeDelta
// by 10 and shifts the position by 5.
void RectTransform::SetOffsetMin(Vec2 offset) {
    const Vec2 change = offset - OffsetMin();
    sizeDelta = sizeDelta - change;
    const Vec2 a = AnchoredPosition();
    SetAnchoredPosition({a.x + change.x * (1.0f - pivot.x), a.y + change.y * (1.0f - pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 change = offset - OffsetMax();
    sizeDelta = sizeDelta + change;
    const Vec2 a = AnchoredPosition();
    SetAnchoredPosition({a.x + change.x * pivot.x, a.y + change.y * pivot.y});
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {};
    SetAnchoredPosition({});
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    const Rect r = GetRect();
    const GameObject& o = Object();
    return {o.TransformPoint(Vec3(r.x, r.y)).XY(), o.TransformPoint(Vec3(r.x, r.y + r.height)).XY(),
            o.TransformPoint(Vec3(r.x + r.width, r.y + r.height)).XY(),
            o.TransformPoint(Vec3(r.x + r.width, r.y)).XY()};
}

bool RectTransform::ContainsWorldPoint(Vec2 canvasPoint) const {
    const Vec3 local = Object().InverseTransformPoint(Vec3(canvasPoint));
    const Rect r = GetRect();
    // A rect scaled to nothing maps the point to infinity or NaN: never inside.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace purrfall
