// Pictures loaded once and kept as textures of the renderer. SVG pictures are rasterised at the size
// they are drawn (rounded up to a size step, so a growing sprite does not rasterise every frame); PNG
// pictures load once at their own size and the renderer scales them.
//
// Paths are relative to the asset folder unless absolute. A missing or unreadable picture is logged once
// as an error naming the file and then draws nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

    // The software renderer scales and turns pictures slowly but copies them 1:1 fast. A picture texture
    // drawn at the same size, angle and flip two frames running gets a copy made at exactly that size and
    // angle, copied 1:1 from then on; nullptr until then (draw the texture itself). Copies unused for a
    // second go.
    // A tint (its red, green and blue; opacity stays for the draw) is baked into the copy the same way.
    SDL_Texture* Transformed(SDL_Texture* texture, int width, int height, float angle, int flip,
                             SDL_Color tint);
    // Marks a new frame for the transformed copies.
    void BeginFrame();
    // The texture has no transparent pixel at all (a background): it may be copied without blending.
    bool IsOpaque(SDL_Texture* texture) const { return opaque.count(texture) > 0; }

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

    struct TransformKey {
        SDL_Texture* texture;
        int width;
        int height;
        int quarterDegrees;
        int flip;
        std::uint32_t tint;
        bool operator==(const TransformKey&) const = default;
    };
    struct TransformHash {
        std::size_t operator()(const TransformKey& k) const;
    };
    struct TransformEntry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    Engine& engine;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, Source> sources;
    std::unordered_map<std::string, SDL_Texture*> rasters;
    std::size_t rasterCount = 0;
    std::unordered_map<TransformKey, TransformEntry, TransformHash> transformed;
    std::unordered_map<TransformKey, std::uint64_t, TransformHash> askedOnce;
    std::uint64_t frame = 1;
    std::unordered_set<SDL_Texture*> opaque;
};

}  // namespace purrfall
