// One frame as a list of drawing commands in game-area pixels (x right, y down): opaque and translucent
// fills, copies of images (cut, scaled, turned, flipped, tinted) and triangles. The ui draws by recording
// into a list; a backend (the CPU rasteriser, or an SDL renderer on a GPU) then draws the list.
//
// Recording keeps the list small: a command that hides the whole area (an opaque full-screen fill or picture,
// no clip) drops everything recorded before it, which nothing could have shown. Two lists compare equal
// when they would draw the same pixels: the frame loop draws and presents nothing for a repeated frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "render/RenderImage.h"

namespace purrfall {

struct DrawColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const DrawColor&) const = default;
    bool White() const { return r == 255 && g == 255 && b == 255; }
};

struct DrawCommand {
    enum class Kind : std::uint8_t { Fill, Copy, Triangles };
    Kind kind = Kind::Fill;
    bool blend = true;  // false: the pixels replace what is below
    bool flipX = false;
    bool flipY = false;
    DrawColor color;  // fill colour, or the copy's colour and opacity modulation
    // Fill: the box in pixels as SDL takes it; Copy: the destination before turning (x, y, w, h).
    SDL_FRect box{};
    float angle = 0.0f;            // Copy: degrees clockwise about the pivot
    SDL_FPoint pivot{};            // Copy: the point it turns about (the centre of the box before trimming)
    SDL_Rect source{};             // Copy: the part of the image
    RenderImage* image = nullptr;  // Copy, Triangles (may be null: plain colour); valid for the frame only
    std::uint64_t imageId = 0;
    int firstVertex = 0, vertexCount = 0;  // Triangles: three vertices each
    SDL_Rect clip{};                       // the clip in force; w < 0: none
    SDL_Rect bounds{};                     // the pixels the command may touch (clipped), for culling
    bool SameAs(const DrawCommand& other) const;
};

class DrawList {
public:
    DrawList(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    void SetClip(const SDL_Rect* clip);
    void Fill(const SDL_FRect& box, DrawColor color);
    // source null: the whole image.
    void Copy(RenderImage* image, const SDL_Rect* source, const SDL_FRect& box, DrawColor color,
              float angle = 0.0f, bool flipX = false, bool flipY = false);
    // Triangles, three vertices each (texture coordinates 0..1 of the image); image null: plain colour.
    void Triangles(RenderImage* image, const SDL_Vertex* vertices, int count);

    const std::vector<DrawCommand>& Commands() const { return commands; }
    const std::vector<SDL_Vertex>& Vertices() const { return vertices; }
    bool operator==(const DrawList& other) const;
    // How many times an opaque command has covered everything recorded before it.
    const std::uint64_t& Covers() const { return covers; }
    void Clear();

private:
    void Add(DrawCommand command);
    int width, height;
    SDL_Rect clip{0, 0, -1, -1};
    std::uint64_t covers = 0;
    std::vector<DrawCommand> commands;
    std::vector<SDL_Vertex> vertices;
};

// The pixels that may differ between drawing `before` and drawing `after`, as at most `most` rectangles
// that do not overlap (around the reach of the commands that differ, or came, or went); the whole area when
// there is nothing before or the sizes differ, none when the lists draw the same. A pixel outside them is
// touched by the same commands, in the same order, in both.
std::vector<SDL_Rect> Damage(const DrawList* before, const DrawList& after, int most = 8);
// The box around the rectangles (empty for none).
SDL_Rect Bounds(const std::vector<SDL_Rect>& parts);

// The pixels a command may touch on any backend: its bounds, and for a fill or an unturned copy every
// pixel its box reaches into (a GPU covers the pixels whose centres fall inside the box, which for a box on
// fractional pixels runs a pixel past the truncated box the rasteriser draws), within its clip.
SDL_Rect Reach(const DrawCommand& command);

// The destination rectangle SDL's software renderer makes of a float rectangle (truncation), which the
// rasteriser follows so that both draw the same pixels.
SDL_Rect PixelBox(const SDL_FRect& box);

}  // namespace purrfall
