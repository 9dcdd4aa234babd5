// Routes the primary pointer to the user interface each frame: finds the topmost element under it that
// receives input (active, a Graphic with raycastTarget inside the clip of every mask above, in a
// group that blocks raycasts; alpha does not matter, so a transparent cover still catches the finger),
// presses and clicks buttons, and turns a press that moves more than DRAG_THRESHOLD pixels inside a
// scroll view into a drag of that view (the press then no longer clicks).
//
// It also installs the canvas/world conversions and the "pointer over UI" test into Input.
#pragma once

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace purrfall {

class GameObject;

class EventSystem : public EngineSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;  // screen pixels

    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    static EventSystem& Of(Engine& engine) { return engine.Service<EventSystem>(); }

    // The topmost element that receives input at a screen position, or nullptr.
    GameObject* Raycast(Vec2 screen) const;
    bool IsPointerOverUI() const;

    // Runs after every LateUpdate: pointer routing, scroll glides, layouts.
    void AfterLateUpdate() override;

private:
    Engine& engine;
    ObjectHandle pressed;   // the element the press went down on
    ObjectHandle dragging;  // the scroll view being dragged
    ObjectHandle dragCandidate;
    ObjectHandle hovered;  // the button a resting mouse is over
    Vec2 pressStart;
};

}  // namespace purrfall
