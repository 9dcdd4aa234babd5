// Pictures loaded once and kept as textures of the renderer. SVG pictures are rasterised at the size
// they are drawn (rounded up to a size step, so a growing sprite does not rasterise every frame); PNG
// pictures load once at their own size and the renderer scales them.
//
// Paths are relative to the asset folder unless absolute. A missing or unreadable picture is logged once
// as an error naming the file and then draws nothing.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace purrfall {

class PictureCache {
public:
    explicit PictureCache(Engine& engine);
    ~PictureCache();
    static PictureCache& Of(Engine& engine) { return engine.Service<PictureCache>(); }

    void SetRenderer(SDL_Renderer* renderer);

    // A texture of the picture for drawing at about pixelWidth × pixelHeight; nullptr when it is missing.
    SDL_Texture* Texture(const std::string& path, int pixelWidth, int pixelHeight);
    // The picture's own size (an SVG's width and height); {0, 0} when it is missing.
    Vec2 NaturalSize(const std::string& path);
    bool Exists(const std::string& path);

    // A white rounded square of side 2 × radius + 2 pixels, for sliced rounded panels.
    SDL_Texture* RoundedCorner(int radiusPixels);

    std::string Resolve(const std::string& path) const;
    std::size_t RasterCount() const { return rasterCount; }
    void Clear();

    // The size step a picture drawn at this many pixels is rasterised at.
    static int SizeStep(int pixels);

private:
    struct Source {
        bool missing = false;
        bool svg = false;
        std::string bytes;  // the SVG text
        Vec2 natural;
        SDL_Surface* surface = nullptr;  // PNG
        SDL_Texture* texture = nullptr;  // PNG
    };
    Source& Load(const std::string& path);

    Engine& engine;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, Source> sources;
    std::unordered_map<std::string, SDL_Texture*> rasters;
    std::size_t rasterCount = 0;
};

}  // namespace purrfall
