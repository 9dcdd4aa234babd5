// Fits the user interface and the camera to the screen. A tall screen (height ÷ width of 1.5 or more)
// scales the canvases by its width and shows 1080 world units across; a wider one (a tablet) scales them
// by its height and shows 1650 units up, with grey walls beside the box instead of white ones. The
// rectangles in panel follow the screen's safe area.
//
// It fits once when the scene loads and once before the first frame, and again whenever the game area
// changes size (a resized window, fullscreen): the desktop letterbox keeps the picture 9:16, so the fit
// holds and nothing stretches.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class Camera;
class CanvasScaler;
class RectTransform;
class SpriteRenderer;

class ScreenSafeAreaController : public Component {
public:
    // Object names of the canvases, the camera, the two walls and the safe-area panels (scene data).
    struct Setup {
        std::vector<std::string> mainCanvas;
        std::string mainCamera, wall_L, wall_R;
        std::vector<std::string> panel;
    };

    explicit ScreenSafeAreaController(Setup setup);

    std::vector<Ref<CanvasScaler>> mainCanvas;
    Ref<Camera> mainCamera;
    Ref<SpriteRenderer> wall_L, wall_R;
    std::vector<Ref<RectTransform>> panel;
    float cameraSize = 960.0f;

    // Height ÷ width at which a screen counts as tall.
    static constexpr float TALL_RATIO = 1.5f;

    // Canvas match, camera size and wall colour for a screen of that many pixels.
    void FitScreen(int width, int height);
    // The safe-area anchors on every panel.
    void FitSafeArea();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Fit();

    Setup setup;
    int fittedWidth = 0, fittedHeight = 0;
    float match = 0.0f;
};

}  // namespace purrfall
