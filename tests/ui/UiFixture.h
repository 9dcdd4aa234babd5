// A headless screen for user-interface tests: an engine drawing with SDL's software renderer into an RGBA
// surface of the given size, with the render and event systems running, and small helpers to build a
// scene from JSON text, tap the screen and read pixels.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "input/Input.h"
#include "scene/SceneLoader.h"
#include "ui/EventSystem.h"
#include "ui/Picture.h"
#include "ui/RenderSystem.h"
#include "ui/Screen.h"

namespace purrfall::test {

class HeadlessScreen {
public:
    explicit HeadlessScreen(int width = 1080, int height = 1920) : engine(std::make_unique<Engine>()) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        Screen::Of(*engine).Attach(renderer, {0, 0, width, height});
        Screen::Of(*engine).SetSoftwareTarget(surface);
        Input::Of(*engine).SetGameArea({0, 0, width, height}, width, height);
        RenderSystem::Of(*engine);
        EventSystem::Of(*engine);
    }
    ~HeadlessScreen() {
        engine.reset();  // its textures go before the renderer that owns them
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    Engine& Get() { return *engine; }
    GameObject& Find(const std::string& name) {
        GameObject* o = engine->FindByName(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }

    // A scene from text; objects go under a 1080 × 1920 canvas named "Canvas" when canvasChildren is set.
    void Load(const std::string& json) { SceneLoader::LoadText(*engine, json, "test.json"); }
    void LoadCanvas(const std::string& children, float match = 0.0f) {
        Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
                 {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": )" +
             std::to_string(match) + R"(}], "children": [)" + children + "]}]}");
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60.0, false);
    }
    // Press and release at a screen point, a frame each.
    void Tap(Vec2 at) {
        Input::Of(*engine).InjectPointer(at, true);
        Frames();
        Input::Of(*engine).InjectPointer(at, false);
        Frames();
    }
    Picture Capture() { return Screen::Of(*engine).CaptureFrame(); }

private:
    std::unique_ptr<Engine> engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Colour distance per channel, for pixels that went through blending and filtering.
inline bool Near(std::array<std::uint8_t, 4> pixel, int r, int g, int b, int tolerance = 6) {
    return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
           std::abs(pixel[2] - b) <= tolerance;
}

}  // namespace purrfall::test
