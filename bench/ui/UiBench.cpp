// The cost of drawing a frame in the software renderer at 1080 × 1920: the demonstration scene's full
// interface over 150 cat sprites (the most a box holds), and the per-frame layout and pointer pass alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "input/Input.h"
#include "scene/SceneLoader.h"
#include "ui/EventSystem.h"
#include "ui/RenderSystem.h"
#include "ui/Screen.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {
namespace {

struct Stage {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    explicit Stage(int sprites) {
        Screen::Of(*engine).Attach(renderer, {0, 0, 1080, 1920});
        Screen::Of(*engine).SetSoftwareTarget(surface);
        RenderSystem::Of(*engine);
        EventSystem::Of(*engine);
        SceneLoader::Load(*engine, "scene/demo.json");
        const char* cats[] = {"cat_orange", "cat_grey", "cat_black", "cat_calico", "cat_cream"};
        for (int i = 0; i < sprites; ++i) {
            GameObject& ball = engine->CreateObject("ball");
            ball.transform.localPosition = {-480.0f + (i % 12) * 87.0f, -800.0f + (i / 12) * 100.0f, 0};
            ball.transform.localScale = {90.0f + (i % 5) * 20.0f, 90.0f + (i % 5) * 20.0f, 1};
            ball.transform.localRotation = float(i * 37 % 360);
            ball.AddComponent<SpriteRenderer>().picture = std::string("scene/demo/") + cats[i % 5] + ".svg";
        }
        // Rasterise, lay out and settle the copies of still pictures, as the first frames of a run do.
        for (int i = 0; i < 3; ++i) engine->RunFrame(1.0 / 60.0, true);
    }
    ~Stage() {
        engine.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_DrawFrameWithInterfaceAndSprites(benchmark::State& state) {
    Stage stage(int(state.range(0)));
    for (auto _ : state) RenderSystem::Of(*stage.engine).Draw();
    state.SetLabel("1080x1920 software");
}
BENCHMARK(BM_DrawFrameWithInterfaceAndSprites)->Arg(0)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_EngineFrameWithoutDrawing(benchmark::State& state) {
    Stage stage(150);
    for (auto _ : state) stage.engine->RunFrame(1.0 / 60.0, false);
}
BENCHMARK(BM_EngineFrameWithoutDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace purrfall
