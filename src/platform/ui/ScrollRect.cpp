#include "ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "input/Input.h"
#include "ui/EventSystem.h"

namespace purrfall {

namespace {
struct Bounds {
    Vec2 min;
    Vec2 max;
    Vec2 Size() const { return max - min; }
};

// The critically damped spring the elastic edge uses (the well-known game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// The view's rect and the content's, both in the view's space.
bool ViewAndContent(const ScrollRect& scroll, Bounds& view, Bounds& content) {
    const RectTransform* viewRect =
        scroll.viewport ? scroll.viewport.Get() : scroll.Object().GetComponent<RectTransform>();
    const RectTransform* contentRect = scroll.content.Get();
    if (!viewRect || !contentRect) return false;
    const GameObject& space = viewRect->Object();
    const Rect v = viewRect->GetRect();
    view = {{v.x, v.y}, {v.x + v.width, v.y + v.height}};
    const float inf = std::numeric_limits<float>::infinity();
    content = {{inf, inf}, {-inf, -inf}};
    for (Vec2 corner : contentRect->WorldCorners()) {
        const Vec2 p = space.InverseTransformPoint(Vec3(corner)).XY();
        content.min = {std::min(content.min.x, p.x), std::min(content.min.y, p.y)};
        content.max = {std::max(content.max.x, p.x), std::max(content.max.y, p.y)};
    }
    return std::isfinite(content.min.x) && std::isfinite(content.min.y);
}

// How far the content must move on one axis to sit inside the view; a short content keeps its top
// (or left edge) at the view's.
float AxisOffset(float viewMin, float viewMax, float contentMin, float contentMax, bool topFirst) {
    if (contentMax - contentMin <= viewMax - viewMin)
        return topFirst ? viewMax - contentMax : viewMin - contentMin;
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0.0f;
}
}  // namespace

ScrollRect::ScrollRect() {
    RegisterMethod("StopMovement", &ScrollRect::StopMovement);
}

void ScrollRect::AddBeginDragListener(std::function<void()> listener) {
    listeners.push_back(std::move(listener));
}

Vec2 ScrollRect::ContentPosition() const {
    return content ? content->AnchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 position) {
    if (content) content->SetAnchoredPosition(position);
}

Vec2 ScrollRect::OutOfBounds(Vec2 contentPosition) const {
    Bounds view, box;
    if (!ViewAndContent(*this, view, box)) return {};
    const Vec2 shift = contentPosition - ContentPosition();
    box.min += shift;
    box.max += shift;
    Vec2 offset;
    if (horizontal) offset.x = AxisOffset(view.min.x, view.max.x, box.min.x, box.max.x, false);
    if (vertical) {
        // The vertical axis keeps the top: for a short list "inside" means its top at the view's top.
        offset.y = AxisOffset(view.min.y, view.max.y, box.min.y, box.max.y, true);
        if (box.Size().y <= view.Size().y) offset.y = view.max.y - box.max.y;
    }
    return offset;
}

Vec2 ScrollRect::Clamp(Vec2 position) const {
    return position + OutOfBounds(position);
}

float ScrollRect::VerticalNormalizedPosition() const {
    Bounds view, box;
    if (!ViewAndContent(*this, view, box)) return 0.0f;
    const float hidden = box.Size().y - view.Size().y;
    if (hidden <= 0.0f) return view.min.y > box.min.y ? 1.0f : 0.0f;
    return (view.min.y - box.min.y) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Bounds view, box;
    if (!ViewAndContent(*this, view, box)) return;
    const float hidden = box.Size().y - view.Size().y;
    // A list shorter than its view has nowhere to go: it stays with its top at the view's top.
    const float wantedMin = hidden <= 0.0f ? view.max.y - box.Size().y : view.min.y - value * hidden;
    Vec2 position = ContentPosition();
    position.y += wantedMin - box.min.y;
    SetContentPosition(position);
    previousContent = position;
    wheelGliding = false;
}

void ScrollRect::StopMovement() {
    velocity = {};
    springVelocity = {};
    wheelGliding = false;
    touchpadMoved = false;
    touchpadMove = {};
}

void ScrollRect::Scroll(Vec2 delta, bool precise) {
    if (!content || !IsActiveAndEnabled() || dragging) return;
    // A vertical list takes the wheel's y; a list that only scrolls sideways takes x, or y from a wheel
    // without a sideways axis. Content moves against the scroll: scrolling down lifts it.
    Vec2 move;
    if (vertical) move.y = -delta.y;
    if (horizontal) move.x = vertical || delta.x != 0.0f ? -delta.x : delta.y;
    if (move.x == 0.0f && move.y == 0.0f) return;
    auto inside = [&](Vec2 p) { return movementType == MovementType::Unrestricted ? p : Clamp(p); };
    springVelocity = {};
    if (precise) {
        wheelGliding = false;
        const Vec2 from = ContentPosition();
        const Vec2 to = inside(from + move * touchpadStep);
        SetContentPosition(to);
        touchpadMove += to - from;
        touchpadMoved = true;
        return;
    }
    // Notches add up: a second notch during a glide goes on from where the first was heading.
    const Vec2 base = wheelGliding ? wheelTarget : ContentPosition();
    wheelTarget = inside(base + move * wheelStep);
    wheelGliding = true;
    velocity = {};
}

bool ScrollRect::IsUnderPointer() const {
    Engine& engine = GetEngine();
    const EventSystem* events = engine.FindService<EventSystem>();
    const Input* input = engine.FindService<Input>();
    if (!events || !input) return false;
    for (GameObject* o = events->Raycast(input->PointerPosition()); o; o = o->Parent())
        if (const ScrollRect* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
            return scroll == this;
    return false;
}

void ScrollRect::BeginDrag(Vec2 canvasPoint) {
    if (!content || !IsActiveAndEnabled()) return;
    dragging = true;
    wheelGliding = false;
    touchpadMoved = false;
    dragStartPointer = canvasPoint;
    dragStartContent = ContentPosition();
    previousContent = dragStartContent;
    velocity = {};
    // A listener may close the list; run them last.
    GameObject& self = Object();
    const auto calls = onBeginDrag;
    const auto handlers = listeners;
    for (const ObjectCall& call : calls) call.Run(self);
    for (const auto& handler : handlers) handler();
}

void ScrollRect::Drag(Vec2 canvasPoint) {
    if (!dragging || !content) return;
    const Vec2 delta = canvasPoint - dragStartPointer;
    Vec2 position = dragStartContent + Vec2{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
    const Vec2 offset = OutOfBounds(position);
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        Bounds view, box;
        ViewAndContent(*this, view, box);
        if (offset.x != 0.0f) position.x += offset.x - RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0.0f) position.y += offset.y - RubberDelta(offset.y, view.Size().y);
    }
    SetContentPosition(position);
}

void ScrollRect::EndDrag() {
    dragging = false;
}

void ScrollRect::Tick(float dt) {
    if (!content || dt <= 0.0f) return;
    Vec2 position = ContentPosition();
    if (dragging) {
        // The release speed is a smoothed drag speed, so a last jittery frame does not fling the list.
        const Vec2 now = (position - previousContent) * (1.0f / dt);
        velocity = Lerp(velocity, now, std::min(1.0f, dt * 10.0f));
        previousContent = position;
        return;
    }
    if (touchpadMoved) {
        // The fingers moved the content this frame; their speed carries on once they stop.
        velocity = Lerp(velocity, touchpadMove * (1.0f / dt), 0.5f);
        touchpadMove = {};
        touchpadMoved = false;
        previousContent = position;
        return;
    }
    if (wheelGliding) {
        // Exponential approach: most of a notch in the first few frames, settled in about a fifth of a
        // second.
        const float t = 1.0f - std::exp(-dt / 0.05f);
        position = Lerp(position, wheelTarget, t);
        if ((wheelTarget - position).Length() < 0.5f) {
            position = wheelTarget;
            wheelGliding = false;
        }
        SetContentPosition(position);
        previousContent = position;
        return;
    }
    const Vec2 offset = OutOfBounds(position);
    float* axes[2] = {&position.x, &position.y};
    float* speeds[2] = {&velocity.x, &velocity.y};
    float* springs[2] = {&springVelocity.x, &springVelocity.y};
    const float offsets[2] = {offset.x, offset.y};
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        if (movementType == MovementType::Elastic && offsets[axis] != 0.0f) {
            float speed = *speeds[axis];
            *axes[axis] = SmoothDamp(*axes[axis], *axes[axis] + offsets[axis], speed, elasticity, dt);
            if (std::abs(speed) < 1.0f) speed = 0.0f;
            *speeds[axis] = speed;
            *springs[axis] = speed;
        } else if (inertia) {
            *speeds[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(*speeds[axis]) < 1.0f) *speeds[axis] = 0.0f;
            *axes[axis] += *speeds[axis] * dt;
        } else {
            *speeds[axis] = 0.0f;
        }
    }
    if (movementType == MovementType::Clamped) position = Clamp(position);
    if (!(position == ContentPosition())) SetContentPosition(position);
    previousContent = position;
}

}  // namespace purrfall

namespace purrfall {

void ScrollRect::LateUpdate() {
    if (const Input* input = GetEngine().FindService<Input>(); input && input->WheelMoved() && !dragging)
        if (IsUnderPointer()) Scroll(input->WheelDelta(), input->WheelIsPrecise());
    Tick(GetEngine().GetTime().unscaledDeltaTime);
}

}  // namespace purrfall
