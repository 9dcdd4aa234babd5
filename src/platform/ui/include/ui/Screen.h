// The screen of the game: the size of the game area in pixels, its safe area, the renderer that draws
// it, and capture of the drawn frame.
//
// Windowed, the game area is the 9:16 letterboxed part of the window's output; headless it is the whole
// software surface of the --size screen. Positions on the screen are pixels from the top-left corner, y
// down. One per engine: Screen::Of(engine).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "ui/Picture.h"
#include "ui/ScreenRect.h"

namespace purrfall {

class Screen {
public:
    explicit Screen(Engine& engine);
    static Screen& Of(Engine& engine) { return engine.Service<Screen>(); }

    // The renderer to draw with (not owned) and the game area inside its output, in output pixels.
    void Attach(SDL_Renderer* renderer, SDL_Rect gameArea);
    void SetGameArea(SDL_Rect gameArea);
    SDL_Renderer* Renderer() const { return renderer; }
    // The pixels of the renderer's output when the game draws them itself on the CPU (an ARGB8888 surface
    // that the software renderer draws into, headless or in a window without a GPU); null: the renderer
    // draws (a GPU's).
    void SetSoftwareTarget(SDL_Surface* surface) { softwareTarget = surface; }
    SDL_Surface* SoftwareTarget() const { return softwareTarget; }
    // Whether the renderer's back buffer still holds the frame after a present (an OpenGL drawn in
    // software, which copies the back buffer to the window and leaves it as it was): a frame then draws
    // only its changed part straight into it.
    void SetKeepsBackBuffer(bool keeps) { keepsBackBuffer = keeps; }
    bool KeepsBackBuffer() const { return keepsBackBuffer; }
    SDL_Rect GameArea() const { return area; }

    int Width() const { return area.w; }
    int Height() const { return area.h; }
    // Width ÷ height of the game area (9/16 on the reference screen).
    float Aspect() const;

    // The part of the screen free of notches and rounded corners (the whole screen on the desktop),
    // and the same as fractions of the screen in the canvas's y-up convention, ready for anchors.
    ScreenRect SafeArea() const;
    void SetSafeArea(ScreenRect safeArea);
    void SafeAreaAnchors(Vec2& anchorMin, Vec2& anchorMax) const;

    // Draws the current scene now and reads the game area back as RGBA. Empty without a renderer.
    Picture CaptureFrame();

    // The largest 9:16 game area centred in an output of that size (the rest is letterbox).
    static SDL_Rect Letterbox(int outputWidth, int outputHeight);

private:
    Engine& engine;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* softwareTarget = nullptr;
    SDL_Rect area{0, 0, 1080, 1920};
    ScreenRect safeArea{};
    bool customSafeArea = false;
    bool keepsBackBuffer = false;
};

}  // namespace purrfall
