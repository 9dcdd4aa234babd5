// A scene file: the loader takes the text or refuses it with SceneError, and what it made runs a frame
// and is destroyed with its engine.
#include "fuzz/Targets.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scene/SceneLoader.h"
#include "ui/EventSystem.h"
#include "ui/PictureCache.h"
#include "ui/RenderSystem.h"
#include "ui/Screen.h"

namespace purrfall::fuzz {

namespace {
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
};
}  // namespace

int SceneFile(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    static Canvas canvas;
    if (!canvas.renderer) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto engine = std::make_unique<Engine>();
    Screen::Of(*engine).Attach(canvas.renderer, {0, 0, 108, 192});
    PictureCache::Of(*engine).SetRenderer(canvas.renderer);
    RenderSystem::Of(*engine);
    EventSystem::Of(*engine);
    try {
        SceneLoader::LoadText(*engine, text, "fuzz.json");
    } catch (const SceneError&) {
        return 0;
    }
    engine->RunFrame(1.0 / 60.0, true);
    return 0;
}

}  // namespace purrfall::fuzz
