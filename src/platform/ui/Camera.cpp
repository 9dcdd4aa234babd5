/*
 * Picks the main camera and converts between world units, with y up, and screen pixels, with y
 * down, placing the camera's position at the centre of the screen.
 */
#include "ui/Camera.h"

#include "UiTree.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/Screen.h"

namespace purrfall {

Camera* Camera::Main(Engine& engine) {
    for (const char* name : {"Main Camera", "mainCamera"})
        if (GameObject* o = engine.FindByName(name))
            if (auto* c = o->GetComponent<Camera>(); c && o->ActiveInHierarchy()) return c;
    if (GameObject* o = engine.FindWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && o->ActiveInHierarchy()) return c;
    // If neither the names nor the tag lead to an active camera, the walk takes the first one it
    // meets on an object that is itself active.
    Camera* found = nullptr;
    for (GameObject* root : engine.Roots()) {
        if (found) break;
        uitree::Walk(*root, [&](GameObject& o) {
            if (found || !o.ActiveSelf()) return false;
            found = o.GetComponent<Camera>();
            return !found;
        });
    }
    return found;
}

float Camera::Aspect() const {
    return Screen::Of(GetEngine()).Aspect();
}

float Camera::PixelsPerUnit() const {
    // orthographicSize is half the visible height in world units: 5 on a screen 1000 pixels high
    // gives 100 pixels per unit. The lower limit prevents division by zero.
    return Screen::Of(GetEngine()).Height() / (2.0f * std::max(1e-3f, orthographicSize));
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Screen& screen = Screen::Of(GetEngine());
    const Vec3 eye = Object().Position();
    const float ppu = PixelsPerUnit();
    return {screen.Width() * 0.5f + (world.x - eye.x) * ppu,
            screen.Height() * 0.5f - (world.y - eye.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 p) const {
    const Screen& screen = Screen::Of(GetEngine());
    const Vec3 eye = Object().Position();
    const float ppu = PixelsPerUnit();
    // The inverse of WorldToScreen for x and y, including the flip of y.
    return {eye.x + (p.x - screen.Width() * 0.5f) / ppu, eye.y + (screen.Height() * 0.5f - p.y) / ppu};
}

}  // namespace purrfall
