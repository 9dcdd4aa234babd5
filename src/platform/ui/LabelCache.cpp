/*
 * Renders a label's text to an image and keeps it together with the inputs it was made from. Image
 * goes through Measure, which asks Matches whether those inputs still hold and calls Render when
 * they don't. The size and the image are therefore always from the same render.
 */
#include "LabelCache.h"

#include <SDL_ttf.h>

#include <cmath>

#include "ui/FontLibrary.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
int WrappedAlign(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}
}  // namespace

LabelCache::~LabelCache() {
    Release();
}

void LabelCache::Release() {
    image.reset();
    size = {};
}

bool LabelCache::Matches(const Label& label, int px, int w) const {
    const Color c = label.color;
    const SDL_Color want{Uint8(std::lround(Clamp01(c.r) * 255)), Uint8(std::lround(Clamp01(c.g) * 255)),
                         Uint8(std::lround(Clamp01(c.b) * 255)), 255};
    // Colours compare as the rounded bytes Render stores: red 0.500 and 0.501 both give 128 and
    // keep the image. Alpha is left out, so a fade renders nothing anew.
    return renders > 0 && label.text == text && px == pixelSize && w == wrap && label.bold == bold &&
           WrappedAlign(label.alignment) == align && want.r == color.r && want.g == color.g &&
           want.b == color.b;
}

void LabelCache::Render(Engine& engine, const Label& label, int px, int w) {
    Release();
    ++renders;
    text = label.text;
    pixelSize = px;
    wrap = w;
    bold = label.bold;
    align = WrappedAlign(label.alignment);
    color = {Uint8(std::lround(Clamp01(label.color.r) * 255)),
             Uint8(std::lround(Clamp01(label.color.g) * 255)),
             Uint8(std::lround(Clamp01(label.color.b) * 255)), 255};
    // The inputs are stored by now, so an empty text or a failed render counts as done: the image
    // stays null and is not tried again until an input changes.
    if (text.empty()) return;
    TTF_Font* font = FontLibrary::Of(engine).Font(px, bold);
    if (!font) return;
    // The face is shared between labels, so the alignment another one left on it has to be
    // replaced here.
    TTF_SetFontWrappedAlign(font, align);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, Uint32(std::max(0, w)));
    if (!surface) return;
    size = {float(surface->w), float(surface->h)};
    image = RenderImage::Adopt(surface);
}

Vec2 LabelCache::Measure(Engine& engine, const Label& label, float scale, float wrapPixels) {
    // Font size 24 at scale 1.5 asks for 36 pixels; a tiny scale still gives 1.
    const int px = std::max(1, int(std::lround(label.fontSize * scale)));
    const int w = int(std::floor(wrapPixels));
    if (!Matches(label, px, w)) Render(engine, label, px, w);
    return size;
}

RenderImage* LabelCache::Image(Engine& engine, const Label& label, float scale, float wrapPixels) {
    Measure(engine, label, scale, wrapPixels);
    return image.get();
}

}  // namespace purrfall
