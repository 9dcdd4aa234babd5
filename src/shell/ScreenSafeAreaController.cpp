/*
 * Fits the scene to the window: canvas scaling, camera size, the colour of the two side walls and
 * the panels' anchors within the safe area. Awake looks up the objects named in the setup and does
 * the first fit, and Start adds the safe area. After that LateUpdate compares the window with the
 * size last fitted and repeats both steps only when it has changed.
 */
#include "shell/ScreenSafeAreaController.h"

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/StateSections.h"
#include "ui/Camera.h"
#include "ui/CanvasScaler.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {

namespace {
// An empty name means the setup leaves this part out and gives an empty reference silently. A name
// without a matching object or component is logged, and the later steps skip it.
template <class T>
Ref<T> Find(Engine& engine, const std::string& name) {
    GameObject* o = name.empty() ? nullptr : engine.FindByName(name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c && !name.empty()) Log::Error("Screen fitting: the scene has no " + name);
    return Ref<T>(c);
}

const Color WALL_TALL{1.0f, 1.0f, 1.0f, 1.0f};
const Color WALL_WIDE{0.5647059f, 0.5647059f, 0.5647059f, 1.0f};
}  // namespace

ScreenSafeAreaController::ScreenSafeAreaController(Setup s) : setup(std::move(s)) {}

void ScreenSafeAreaController::Awake() {
    Engine& engine = GetEngine();
    for (const std::string& name : setup.mainCanvas) mainCanvas.push_back(Find<CanvasScaler>(engine, name));
    mainCamera = Find<Camera>(engine, setup.mainCamera);
    wall_L = Find<SpriteRenderer>(engine, setup.wall_L);
    wall_R = Find<SpriteRenderer>(engine, setup.wall_R);
    for (const std::string& name : setup.panel) panel.push_back(Find<RectTransform>(engine, name));

    // The frame loop runs at 60 a second already; the screen must not go dark while a game is watched.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
    Fit();

    engine.Service<StateSections>().Add(
        "screen",
        [this] {
            const Color wall = wall_L ? wall_L->color : Color{};
            return nlohmann::json{{"width", fittedWidth},
                                  {"height", fittedHeight},
                                  {"match", match},
                                  {"cameraSize", cameraSize},
                                  {"wallColor", {wall.r, wall.g, wall.b, wall.a}}};
        },
        Object().Handle());
}

void ScreenSafeAreaController::Start() {
    FitSafeArea();
}

void ScreenSafeAreaController::LateUpdate() {
    const Screen& screen = Screen::Of(GetEngine());
    if (screen.Width() == fittedWidth && screen.Height() == fittedHeight) return;
    Fit();
    FitSafeArea();
}

void ScreenSafeAreaController::Fit() {
    const Screen& screen = Screen::Of(GetEngine());
    FitScreen(screen.Width(), screen.Height());
}

void ScreenSafeAreaController::FitScreen(int width, int height) {
    // The size is kept as received, not as clamped below, because LateUpdate compares it with the
    // raw window size. Storing the clamped one would refit every frame while a side is 0.
    fittedWidth = width;
    fittedHeight = height;
    // At least 1 on each side, so neither ratio divides by zero.
    const float w = float(std::max(1, width)), h = float(std::max(1, height));
    const float aspect = w / h;
    const bool tall = h / w >= TALL_RATIO;
    match = tall ? 0.0f : 1.0f;
    for (const Ref<CanvasScaler>& scaler : mainCanvas)
        if (CanvasScaler* s = scaler.Get()) s->matchWidthOrHeight = match;
    // Size times aspect always comes to 540 on a tall screen and 825 on a wide one. A tall 1080 by
    // 1920 gives 540 / 0.5625 = 960.
    cameraSize = (tall ? 540.0f : 825.0f) / aspect;
    if (Camera* camera = mainCamera.Get()) camera->orthographicSize = cameraSize;
    for (const Ref<SpriteRenderer>& wall : {wall_L, wall_R})
        if (SpriteRenderer* s = wall.Get()) s->color = tall ? WALL_TALL : WALL_WIDE;
}

// All panels get the same anchors, so they share one safe rectangle.
void ScreenSafeAreaController::FitSafeArea() {
    Vec2 anchorMin, anchorMax;
    Screen::Of(GetEngine()).SafeAreaAnchors(anchorMin, anchorMax);
    for (const Ref<RectTransform>& rect : panel) {
        if (RectTransform* r = rect.Get()) {
            r->anchorMin = anchorMin;
            r->anchorMax = anchorMax;
        }
    }
}

}  // namespace purrfall
