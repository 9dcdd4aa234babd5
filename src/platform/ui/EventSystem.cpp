/*
 * Turns the pointer's state into button presses, hovers, clicks and scroll drags. After each late
 * update it lays out the canvases, finds the element under the pointer and looks up its parents
 * for a Button or ScrollRect to act on. A press remembers both as handles; movement beyond a
 * threshold turns it into a drag, and the release clicks or ends the drag. It also gives Input the
 * conversions from screen to canvas and world, and the test for a pointer over the UI.
 */
#include "ui/EventSystem.h"

#include "UiTree.h"
#include "engine/GameObject.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/Camera.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"

namespace purrfall {

namespace {

// The last element drawn at the point wins: children after their parent, later siblings after earlier.
GameObject* HitIn(GameObject& o, Vec2 canvasPoint) {
    if (!o.ActiveSelf()) return nullptr;
    // One such group takes its whole subtree out of the search, so the point can reach what lies
    // behind.
    for (auto* group : o.GetComponents<CanvasGroup>())
        if (group->Enabled() && !group->blocksRaycasts) return nullptr;
    const RectTransform* rect = o.GetComponent<RectTransform>();
    const bool clips = rect && RectMask::Clips(o);
    // A mask hides children outside its rect, so they cannot be hit there. Without a mask,
    // children are searched even when the point misses the parent, since they may stick out of it.
    if (!clips || rect->ContainsWorldPoint(canvasPoint)) {
        const auto& children = o.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (GameObject* child = o.GetEngine().Get(*it))
                if (GameObject* hit = HitIn(*child, canvasPoint)) return hit;
    }
    if (!rect) return nullptr;
    for (auto* graphic : o.GetComponents<Graphic>())
        if (graphic->Enabled() && graphic->raycastTarget && rect->ContainsWorldPoint(canvasPoint)) return &o;
    return nullptr;
}

template <class T>
T* InParents(GameObject* o) {
    // A disabled or inactive component does not end the search; an ancestor further up can still
    // answer.
    for (; o; o = o->Parent())
        if (T* t = o->GetComponent<T>(); t && t->IsActiveAndEnabled()) return t;
    return nullptr;
}

bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem(Engine& e) : engine(e) {
    engine.AddSystem(this);
    Input::Of(engine).SetSpaces({
        [&e](Vec2 screen) {
            const auto canvases = uitree::RootCanvases(e);
            // The last root canvas is the one in front. With no canvas the screen point is
            // returned as it is.
            return canvases.empty() ? screen : canvases.back()->ScreenToCanvas(screen);
        },
        [&e](Vec2 screen) {
            Camera* camera = Camera::Main(e);
            return camera ? camera->ScreenToWorld(screen) : screen;
        },
        [this](Vec2 screen) { return Raycast(screen) != nullptr; },
    });
}

EventSystem::~EventSystem() {
    engine.RemoveSystem(this);
    // The functions given to Input hold this object's address, so they are cleared before it goes.
    // FindService allows for Input being absent by now.
    if (Input* input = engine.FindService<Input>()) input->SetSpaces({});
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    const auto canvases = uitree::RootCanvases(engine);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (GameObject* hit = HitIn((*it)->Object(), (*it)->ScreenToCanvas(screen))) return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() const {
    return Raycast(Input::Of(engine).PointerPosition()) != nullptr;
}

void EventSystem::AfterLateUpdate() {
    // Layout first: a panel shown or moved this frame takes the press where it now is.
    uitree::LayoutAll(engine);
    Input& input = Input::Of(engine);
    const Vec2 at = input.PointerPosition();
    auto canvasPoint = [&](GameObject* o) {
        Canvas* canvas = o ? Canvas::Of(*o) : nullptr;
        return canvas ? canvas->ScreenToCanvas(at) : at;
    };

    if (input.PointerDown()) {
        GameObject* hit = Raycast(at);
        pressStart = at;
        pressed = {};
        dragCandidate = {};
        dragging = {};
        // A button inside a scroll view sets both pressed and dragCandidate; the movement that
        // follows decides which of them gets the gesture.
        if (Button* button = InParents<Button>(hit)) {
            pressed = button->Object().Handle();
            button->SetPressed(true);
        }
        if (ScrollRect* scroll = InParents<ScrollRect>(hit)) dragCandidate = scroll->Object().Handle();
    }

    if (input.PointerHeld() || input.PointerUp()) {
        if (GameObject* view = engine.Get(dragging)) {
            if (auto* scroll = view->GetComponent<ScrollRect>()) scroll->Drag(canvasPoint(view));
        } else if (GameObject* candidate = engine.Get(dragCandidate);
                   candidate && (at - pressStart).Length() > DRAG_THRESHOLD) {
            // The finger moved: this is a scroll, not a tap on whatever lies under it.
            if (GameObject* b = engine.Get(pressed))
                if (auto* button = b->GetComponent<Button>()) button->SetPressed(false);
            // With pressed cleared, the release can no longer click the button the drag began on.
            pressed = {};
            dragging = dragCandidate;
            dragCandidate = {};
            if (auto* scroll = candidate->GetComponent<ScrollRect>()) {
                // The drag starts from the present point, not from pressStart. Drag itself is
                // first called in the next frame that still has the pointer held or released.
                scroll->BeginDrag(canvasPoint(candidate));
            }
        }
    }

    // A mouse resting over a button highlights it; fingers and the headless driver never hover.
    Button* over = input.PointerHovers() && !input.PointerHeld() ? InParents<Button>(Raycast(at)) : nullptr;
    // The old button loses its highlight before the new one gets it. The handle yields null if the
    // object has gone, and then there is nothing to reset.
    GameObject* previous = engine.Get(hovered);
    if (previous && (!over || &over->Object() != previous))
        if (auto* button = previous->GetComponent<Button>()) button->SetHovered(false);
    if (over) over->SetHovered(true);
    hovered = over ? over->Object().Handle() : ObjectHandle{};

    if (input.PointerUp()) {
        if (GameObject* view = engine.Get(dragging))
            if (auto* scroll = view->GetComponent<ScrollRect>()) scroll->EndDrag();
        if (GameObject* b = engine.Get(pressed)) {
            if (auto* button = b->GetComponent<Button>()) {
                // The pressed look ends even when the release is elsewhere. IsUnder accepts a hit
                // on the button's children, such as its label.
                button->SetPressed(false);
                // A click needs the release over the same button.
                if (IsUnder(Raycast(at), b)) button->Click();
            }
        }
        // Everything about the gesture ends with the release, even when neither a click nor a drag
        // came of it.
        pressed = {};
        dragging = {};
        dragCandidate = {};
    }
}

}  // namespace purrfall
