// A label's rendered text: one image, made again only when what it shows changes (text, pixel size,
// boldness, wrap width, alignment of the wrapped lines, colour). The text is rendered in its colour, so
// drawing it is a plain alpha blit; only opacity is applied as it is drawn.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "render/RenderImage.h"

namespace purrfall {

class Label;

struct LabelCache {
    ~LabelCache();

    // The image of the label at that canvas scale and wrap width in pixels (0: no wrapping).
    RenderImage* Image(Engine& engine, const Label& label, float scale, float wrapPixels);
    // The rendered size in pixels.
    Vec2 Measure(Engine& engine, const Label& label, float scale, float wrapPixels);
    int Renders() const { return renders; }

private:
    bool Matches(const Label& label, int pixelSize, int wrap) const;
    void Render(Engine& engine, const Label& label, int pixelSize, int wrap);
    void Release();

    std::string text;
    int pixelSize = 0;
    int wrap = -1;
    bool bold = false;
    int align = -1;
    SDL_Color color{255, 255, 255, 255};
    std::unique_ptr<RenderImage> image;
    Vec2 size;
    int renders = 0;
};

}  // namespace purrfall
