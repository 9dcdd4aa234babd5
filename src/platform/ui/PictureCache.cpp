#include "ui/PictureCache.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace purrfall {

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

SDL_Surface* RasteriseSvg(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    return rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
}
}  // namespace

PictureCache::PictureCache(Engine& e) : engine(e) {}

PictureCache::~PictureCache() { Clear(); }

void PictureCache::SetRenderer(SDL_Renderer* r) {
    if (r == renderer) return;
    Clear();
    renderer = r;
}

void PictureCache::Clear() {
    for (auto& [key, texture] : rasters)
        if (texture) SDL_DestroyTexture(texture);
    rasters.clear();
    for (auto& [key, source] : sources) {
        if (source.texture) SDL_DestroyTexture(source.texture);
        if (source.surface) SDL_FreeSurface(source.surface);
    }
    sources.clear();
}

std::string PictureCache::Resolve(const std::string& path) const {
    if (path.empty() || path.front() == '/') return path;
    return (std::filesystem::path(PURRFALL_ASSET_DIR) / path).string();
}

int PictureCache::SizeStep(int pixels) {
    // Steps of a quarter octave: a picture is never drawn more than 19 % smaller than it was rasterised.
    if (pixels <= 16) return 16;
    const int k = int(std::ceil(4.0 * std::log2(pixels / 16.0) - 1e-9));
    return std::min(4096, int(std::ceil(16.0 * std::pow(2.0, k / 4.0))));
}

PictureCache::Source& PictureCache::Load(const std::string& path) {
    auto it = sources.find(path);
    if (it != sources.end()) return it->second;
    Source& source = sources[path];
    const std::string file = Resolve(path);
    auto missing = [&](const std::string& why) -> Source& {
        source.missing = true;
        Log::Error("Picture " + file + " cannot be drawn: " + why);
        return source;
    };
    if (EndsWith(path, ".svg")) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return missing("no such file");
        std::ostringstream text;
        text << in.rdbuf();
        source.svg = true;
        source.bytes = text.str();
        SDL_Surface* natural = RasteriseSvg(source.bytes, 0, 0);
        if (!natural || natural->w <= 0) {
            if (natural) SDL_FreeSurface(natural);
            return missing("not a picture SDL_image can read");
        }
        source.natural = {float(natural->w), float(natural->h)};
        SDL_FreeSurface(natural);
        return source;
    }
    if (!std::filesystem::exists(file)) return missing("no such file");
    source.surface = IMG_Load(file.c_str());
    if (!source.surface) return missing(IMG_GetError());
    source.natural = {float(source.surface->w), float(source.surface->h)};
    return source;
}

bool PictureCache::Exists(const std::string& path) { return !path.empty() && !Load(path).missing; }

Vec2 PictureCache::NaturalSize(const std::string& path) {
    if (path.empty()) return {};
    const Source& source = Load(path);
    return source.missing ? Vec2{} : source.natural;
}

SDL_Texture* PictureCache::Texture(const std::string& path, int pixelWidth, int pixelHeight) {
    if (!renderer || path.empty()) return nullptr;
    Source& source = Load(path);
    if (source.missing) return nullptr;
    if (!source.svg) {
        if (!source.texture) {
            source.texture = SDL_CreateTextureFromSurface(renderer, source.surface);
            if (source.texture) SDL_SetTextureScaleMode(source.texture, SDL_ScaleModeLinear);
        }
        return source.texture;
    }
    // Rasterise at the step above the larger of the two scales the drawing needs; the renderer then only
    // ever shrinks a little or stretches one axis.
    const float scale = std::max(pixelWidth / source.natural.x, pixelHeight / source.natural.y);
    const int longSide = std::max(1, int(std::ceil(scale * std::max(source.natural.x, source.natural.y))));
    const int step = SizeStep(longSide);
    const std::string key = path + "@" + std::to_string(step);
    auto it = rasters.find(key);
    if (it != rasters.end()) return it->second;
    const float stepScale = step / std::max(source.natural.x, source.natural.y);
    SDL_Surface* surface = RasteriseSvg(source.bytes, std::max(1, int(std::lround(source.natural.x * stepScale))),
                                        std::max(1, int(std::lround(source.natural.y * stepScale))));
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ++rasterCount;
    } else {
        Log::Error("Picture " + Resolve(path) + " could not be rasterised: " + SDL_GetError());
    }
    rasters[key] = texture;
    return texture;
}

SDL_Texture* PictureCache::RoundedCorner(int radius) {
    if (!renderer) return nullptr;
    radius = std::clamp(radius, 1, 512);
    const std::string key = "#corner@" + std::to_string(radius);
    auto it = rasters.find(key);
    if (it != rasters.end()) return it->second;
    const int side = 2 * radius + 2;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" +
                            std::to_string(side) + "\"><rect width=\"" + std::to_string(side) + "\" height=\"" +
                            std::to_string(side) + "\" rx=\"" + std::to_string(radius) + "\" fill=\"#ffffff\"/></svg>";
    SDL_Surface* surface = RasteriseSvg(svg, side, side);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ++rasterCount;
    }
    rasters[key] = texture;
    return texture;
}

}  // namespace purrfall
