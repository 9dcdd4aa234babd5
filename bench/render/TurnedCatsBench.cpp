// The CPU renderer alone on a box of turning cats: 120 cat pictures at the sizes of the five dropped
// levels, each at a new angle every frame, over an opaque background at 1080x1920, on one thread and on
// the renderer's usual workers.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/AssetPath.h"
#include "render/DrawList.h"
#include "render/Rasterizer.h"
#include "render/RenderImage.h"

namespace purrfall {
namespace {

std::unique_ptr<RenderImage> Cat(int level, int side) {
    std::ifstream in(AssetPath::Of("art/cats/cat0" + std::to_string(level) + "_face0.svg"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, side, side) : nullptr;
    if (rw) SDL_RWclose(rw);
    std::unique_ptr<RenderImage> image = RenderImage::FromSurface(surface);
    if (surface) SDL_FreeSurface(surface);
    return image;
}

void BM_TurningCats(benchmark::State& state) {
    // The pictures of levels 1 to 5 as the box draws them (2.56 radii wide).
    std::vector<std::unique_ptr<RenderImage>> cats;
    for (int level = 1; level <= 5; ++level) {
        cats.push_back(Cat(level, int(2.56 * (level == 1   ? 42
                                              : level == 2 ? 55
                                              : level == 3 ? 70
                                              : level == 4 ? 86
                                                           : 106))));
        if (!cats.back()) {
            state.SkipWithError("the cat pictures could not be read");
            return;
        }
    }
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    Rasterizer rasterizer(int(state.range(0)));
    DrawList list(1080, 1920);
    int frame = 0;
    for (auto _ : state) {
        list.Clear();
        list.Fill({0, 0, 1080, 1920}, {253, 243, 231, 255});
        for (int i = 0; i < 120; ++i) {
            RenderImage& cat = *cats[std::size_t((i * 3 + i / 12 * 2) % 5)];
            const float side = float(cat.Width());
            const float x = 45.0f + 90.0f * float(i % 12) - side * 0.5f;
            const float y = 1900.0f - 95.0f * float(i / 12) - side * 0.5f;
            list.Copy(&cat, nullptr, {x, y, side, side}, {}, float((frame * 7 + i * 37) % 360) + 0.5f);
        }
        rasterizer.Draw(list, screen, {0, 0, 1080, 1920});
        ++frame;
    }
    SDL_FreeSurface(screen);
    state.SetLabel(std::to_string(rasterizer.Threads()) + " thread(s)");
}
BENCHMARK(BM_TurningCats)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace purrfall
