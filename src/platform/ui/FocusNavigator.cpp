#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "UiTree.h"
#include "engine/GameObject.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace purrfall {

namespace {
constexpr float RING_MARGIN = 14.0f;  // canvas units around the focused button

bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// The button's rectangle on its canvas: lower-left and upper-right corners.
std::pair<Vec2, Vec2> Bounds(const Button& button) {
    const RectTransform* rect = button.Object().GetComponent<RectTransform>();
    if (!rect) return {};
    const auto corners = rect->WorldCorners();
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low, high};
}
}  // namespace

FocusNavigator::FocusNavigator(Engine& e) : engine(e) {
    engine.AddSystem(this);
}

FocusNavigator::~FocusNavigator() {
    engine.RemoveSystem(this);
}

Vec2 FocusNavigator::ScreenCentre(const Button& button) const {
    const auto [low, high] = Bounds(button);
    const Canvas* canvas = Canvas::Of(button.Object());
    const Vec2 centre{(low.x + high.x) / 2, (low.y + high.y) / 2};
    return canvas ? canvas->CanvasToScreen(centre) : centre;
}

std::vector<Button*> FocusNavigator::Focusable() const {
    std::vector<Button*> buttons;
    const EventSystem& events = EventSystem::Of(engine);
    for (Canvas* canvas : uitree::RootCanvases(engine)) {
        uitree::Walk(canvas->Object(), [&](GameObject& o) {
            if (!o.ActiveSelf()) return false;
            if (Button* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->IsInteractable()) {
                // Only what a tap would reach: the button is the topmost element at its own centre.
                if (IsUnder(events.Raycast(ScreenCentre(*b)), &o)) buttons.push_back(b);
            }
            return true;
        });
    }
    // Reading order: rows from the top (screen y grows down), then left to right.
    std::stable_sort(buttons.begin(), buttons.end(), [this](Button* a, Button* b) {
        const Vec2 pa = ScreenCentre(*a), pb = ScreenCentre(*b);
        if (std::fabs(pa.y - pb.y) > 24.0f) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return buttons;
}

GameObject* FocusNavigator::Focused() const {
    return active ? engine.Get(focused) : nullptr;
}

Button* FocusNavigator::Nearest(const std::vector<Button*>& candidates, const Button& from,
                                Direction direction) const {
    const Vec2 origin = ScreenCentre(from);
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* b : candidates) {
        if (b == &from) continue;
        const Vec2 d = ScreenCentre(*b) - origin;
        // Along the direction (screen y down), and how far off to the side.
        float along = 0.0f, side = 0.0f;
        switch (direction) {
            case Direction::Up:
                along = -d.y, side = d.x;
                break;
            case Direction::Down:
                along = d.y, side = d.x;
                break;
            case Direction::Left:
                along = -d.x, side = d.y;
                break;
            case Direction::Right:
                along = d.x, side = d.y;
                break;
        }
        if (along <= 1.0f) continue;
        const float score = along + 2.0f * std::fabs(side);
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    return best;
}

void FocusNavigator::MoveTo(Button* button) {
    focused = button ? button->Object().Handle() : ObjectHandle{};
}

void FocusNavigator::AfterLateUpdate() {
    Input& input = Input::Of(engine);
    const bool up = input.KeyDown(Key::Up), down = input.KeyDown(Key::Down);
    const bool left = input.KeyDown(Key::Left), right = input.KeyDown(Key::Right);
    const bool tab = input.KeyDown(Key::Tab);
    const bool press = input.KeyDown(Key::Confirm) || input.KeyDown(Key::Space);
    const bool navigate = up || down || left || right || tab;
    if (navigate || press || input.KeyDown(Key::Pause)) keysInUse = true;
    // A pointer in use puts the ring to sleep.
    if (input.PointerMoved() || input.PointerDown()) active = false, keysInUse = false;
    const bool gameKeys = gameHasKeys && gameHasKeys();
    // While the keys aim and drop, the menus have no focus to show; a panel that takes the keys from the
    // game shows the ring on itself to the player who was using them.
    // The key of the frame the panel opened in was meant for the game: it neither moves nor presses.
    bool woke = false;
    if (gameKeys)
        active = false;
    else if (gameHadKeys && keysInUse)
        active = woke = true;
    gameHadKeys = gameKeys;

    std::vector<Button*> candidates;
    Button* current = nullptr;
    if (!gameKeys && (active || navigate || press)) {
        candidates = Focusable();
        GameObject* f = engine.Get(focused);
        for (Button* b : candidates)
            if (f && &b->Object() == f) current = b;
        if (f && !current) {
            // Covered by a panel that opened, or gone: remember it, and come back when it is reachable.
            if (returnTo.empty() || returnTo.back() != focused) returnTo.push_back(focused);
            if (returnTo.size() > 16) returnTo.erase(returnTo.begin());
        }
        if (!current) {
            // A closed panel gives the focus back to where it came from.
            while (!returnTo.empty() && !current) {
                for (Button* b : candidates)
                    if (&b->Object() == engine.Get(returnTo.back())) current = b;
                if (current)
                    returnTo.pop_back();
                else if (!engine.Get(returnTo.back()))
                    returnTo.pop_back();
                else
                    break;
            }
            if (!current && !candidates.empty() && (active || navigate)) {
                // A panel's main action first, where it names one; otherwise the first in reading order.
                current = candidates.front();
                for (Button* b : candidates)
                    if (b->defaultFocus) {
                        current = b;
                        break;
                    }
            }
            MoveTo(current);
        }
    }

    if (!woke && !gameKeys && navigate && !candidates.empty()) {
        if (!active) {
            active = true;  // the first key shows where the focus is
        } else if (current && tab) {
            auto at = std::find(candidates.begin(), candidates.end(), current);
            const std::ptrdiff_t i = at - candidates.begin();
            const std::ptrdiff_t n = std::ptrdiff_t(candidates.size());
            MoveTo(candidates[std::size_t(((input.TabBackwards() ? i - 1 : i + 1) % n + n) % n)]);
        } else if (current) {
            const Direction direction = up     ? Direction::Up
                                        : down ? Direction::Down
                                        : left ? Direction::Left
                                               : Direction::Right;
            if (Button* next = Nearest(candidates, *current, direction)) MoveTo(next);
        }
    } else if (!woke && !gameKeys && active && press && current) {
        current->Click();
    }
    PlaceRing();
}

void FocusNavigator::PlaceRing() {
    GameObject* target = Focused();
    Button* button = target ? target->GetComponent<Button>() : nullptr;
    GameObject* ringObject = engine.Get(ring);
    const auto canvases = uitree::RootCanvases(engine);
    if (!button || canvases.empty()) {
        if (ringObject) ringObject->SetActive(false);
        return;
    }
    Canvas* home = Canvas::Of(*target);
    if (!home) home = canvases.back();
    GameObject* canvasRoot = &home->Object();
    while (canvasRoot->Parent()) canvasRoot = canvasRoot->Parent();
    if (!ringObject) {
        ringObject = &engine.CreateObject(RING_NAME, canvasRoot);
        ringObject->AddComponent<RectTransform>();
        Image& image = ringObject->AddComponent<Image>();
        image.picture = "art/ui/focus_ring.svg";
        image.type = ImageType::Sliced;
        image.sliceBorder = {48, 48, 48, 48};
        image.raycastTarget = false;
        ring = ringObject->Handle();
    }
    // Drawn last on the canvas of the focused button, so nothing covers it.
    if (ringObject->Parent() != canvasRoot || canvasRoot->Children().back() != ringObject->Handle())
        ringObject->SetParent(canvasRoot, false);
    const auto [low, high] = Bounds(*button);
    auto* rect = ringObject->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {high.x - low.x + 2 * RING_MARGIN, high.y - low.y + 2 * RING_MARGIN};
    rect->SetAnchoredPosition({(low.x + high.x) / 2, (low.y + high.y) / 2});
    ringObject->SetActive(true);
}

}  // namespace purrfall
