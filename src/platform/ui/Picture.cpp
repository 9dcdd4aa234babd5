/*
 * Reads image files into tightly packed RGBA bytes, looks up single pixels and writes PNG files.
 * Both directions go through a temporary SDL surface that is freed before the function returns.
 */
#include "ui/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace purrfall {

std::array<std::uint8_t, 4> Picture::At(int x, int y) const {
    // Outside the picture a pixel reads as transparent black, so callers may probe past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows follow each other without gaps: x 2, y 1 at width 10 starts at byte 48.
    const std::size_t i = (std::size_t(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const Picture& picture, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // SDL trusts the given dimensions, so a buffer of another length is refused before it can be
    // read past its end.
    if (picture.Empty() || picture.rgba.size() != std::size_t(picture.width) * picture.height * 4)
        return fail("the picture is empty");
    // SDL only reads the pixels here; the cast does not let it write them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(SDL_GetError());
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    // This frees the surface only; the pixels still belong to the picture.
    SDL_FreeSurface(surface);
    if (!ok) return fail("cannot write " + path + ": " + IMG_GetError());
    return true;
}

Picture ReadPicture(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // A failed load or conversion returns an empty picture.
    if (!loaded) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(std::size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row, because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture.rgba.data() + std::size_t(y) * rgba->w * 4,
                    static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch, std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace purrfall
