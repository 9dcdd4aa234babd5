// Draws a draw list into an ARGB8888 surface on the CPU: the screen of the headless game and of a window
// without a GPU. The area is cut into bands of rows that a few worker threads draw at once (each band runs
// the whole list over its own rows, so the result does not depend on the number of threads); with one
// thread everything runs on the caller's.
//
// Copies are bilinear (a picture scaled, turned or flipped), blending is source-over with premultiplied
// pixels, triangles sample their picture at the nearest texel: the same pixels, within a level or two,
// that SDL's software renderer makes of the same commands.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

#include "render/DrawList.h"

namespace purrfall {

class Rasterizer {
public:
    // threads 0: as many as the machine offers, at most 8 (PURRFALL_RENDER_THREADS overrides).
    explicit Rasterizer(int threads = 0);
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Draws the list into the area of the surface (its own pixels outside the area are left alone).
    // only: the part of the area to draw (area coordinates), null: all of it.
    void Draw(const DrawList& list, SDL_Surface* target, SDL_Rect area, const SDL_Rect* only = nullptr);
    // The same for a few parts of the area that do not overlap (area coordinates, as Damage gives them).
    void DrawParts(const DrawList& list, SDL_Surface* target, SDL_Rect area, std::span<const SDL_Rect> parts);
    int Threads() const;

private:
    struct Pool;
    std::unique_ptr<Pool> pool;
};

// The image drawn at width × height turned by angle degrees (clockwise) and flipped, on a clear image the
// size of the turned picture's bounding box: a turned picture that stays still is copied 1:1 from it.
std::unique_ptr<RenderImage> TurnedCopy(RenderImage& image, int width, int height, float angle, bool flipX,
                                        bool flipY);

}  // namespace purrfall
