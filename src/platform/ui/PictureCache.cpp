#include "ui/PictureCache.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/AssetPath.h"
#include "engine/Log.h"

namespace purrfall {

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool FullyOpaque(SDL_Surface* surface) {
    if (!surface || !surface->format->Amask) return surface != nullptr;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    bool all = surface->format->BytesPerPixel == 4;
    for (int y = 0; all && y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & surface->format->Amask) != surface->format->Amask) {
                all = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return all;
}

SDL_Surface* RasteriseSvg(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    return rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
}
}  // namespace

PictureCache::PictureCache(Engine& e) : engine(e) {}

PictureCache::~PictureCache() {
    Clear();
}

void PictureCache::SetRenderer(SDL_Renderer* r) {
    if (r == renderer) return;
    Clear();
    renderer = r;
}

std::size_t PictureCache::TransformHash::operator()(const TransformKey& k) const {
    std::size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.width, k.height, k.quarterDegrees, k.flip, int(k.tint)})
        h = h * 1000003u ^ std::size_t(v);
    return h;
}

void PictureCache::BeginFrame() {
    ++frame;
    // Once a second: drop copies no frame asked for lately, and requests that did not repeat.
    if (frame % 60 != 0) return;
    for (auto it = transformed.begin(); it != transformed.end();) {
        if (frame - it->second.lastUsed > 60) {
            opaque.erase(it->second.texture);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = transformed.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(askedOnce, [this](const auto& entry) { return frame - entry.second > 1; });
}

SDL_Texture* PictureCache::Transformed(SDL_Texture* texture, int width, int height, float angle, int flip,
                                       SDL_Color tint) {
    if (!renderer || !texture || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    angle = std::fmod(angle, 360.0f);
    if (angle < 0) angle += 360.0f;
    const TransformKey key{texture, width,
                           height,  int(std::lround(angle * 4.0f)) % 1440,
                           flip,    std::uint32_t(tint.r) << 16 | std::uint32_t(tint.g) << 8 | tint.b};
    if (auto it = transformed.find(key); it != transformed.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    // Something that moves or grows asks for a new size or angle every frame: never worth a copy.
    auto asked = askedOnce.find(key);
    if (asked == askedOnce.end() || asked->second + 1 != frame) {
        askedOnce[key] = frame;
        return nullptr;
    }
    askedOnce.erase(asked);
    const double radians = key.quarterDegrees / 4.0 * 3.14159265358979 / 180.0;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    const int boxWidth = int(std::ceil(width * c + height * s - 1e-6));
    const int boxHeight = int(std::ceil(width * s + height * c - 1e-6));
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, boxWidth, boxHeight);
    if (!copy) return nullptr;
    // Draw the turned picture into the copy as it is, colours and alpha untouched (no blending).
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetRenderTarget(renderer, copy);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_FRect dst{(boxWidth - width) * 0.5f, (boxHeight - height) * 0.5f, float(width), float(height)};
    SDL_RenderCopyExF(renderer, texture, nullptr, &dst, key.quarterDegrees / 4.0, nullptr,
                      SDL_RendererFlip(flip));
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    // Turned by a right angle an opaque picture still fills its copy.
    if (opaque.count(texture) && key.quarterDegrees % 360 == 0) opaque.insert(copy);
    transformed[key] = {copy, frame};
    return copy;
}

void PictureCache::Clear() {
    for (auto& [key, entry] : transformed)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    transformed.clear();
    askedOnce.clear();
    opaque.clear();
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
    return AssetPath::Of(path);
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

bool PictureCache::Exists(const std::string& path) {
    return !path.empty() && !Load(path).missing;
}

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
            if (source.texture && FullyOpaque(source.surface)) opaque.insert(source.texture);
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
    SDL_Surface* surface =
        RasteriseSvg(source.bytes, std::max(1, int(std::lround(source.natural.x * stepScale))),
                     std::max(1, int(std::lround(source.natural.y * stepScale))));
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (texture && FullyOpaque(surface)) opaque.insert(texture);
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
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) +
                            "\" height=\"" + std::to_string(side) + "\"><rect width=\"" +
                            std::to_string(side) + "\" height=\"" + std::to_string(side) + "\" rx=\"" +
                            std::to_string(radius) + "\" fill=\"#ffffff\"/></svg>";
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
