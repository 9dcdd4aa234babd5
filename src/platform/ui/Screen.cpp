/*
 * Holds the game's rectangle within the output and derives from it the aspect, the safe area and
 * frame captures. The safe area counts in pixels from the game area's top left corner and follows
 * its size until SetSafeArea is called; after that, later sizes leave it alone. CaptureFrame
 * returns an empty picture without a renderer or an area.
 */
#include "ui/Screen.h"

#include "engine/Log.h"
#include "ui/RenderSystem.h"

namespace purrfall {

Screen::Screen(Engine& e) : engine(e) {}

void Screen::Attach(SDL_Renderer* r, SDL_Rect gameArea) {
    renderer = r;
    SetGameArea(gameArea);
}

void Screen::SetGameArea(SDL_Rect gameArea) {
    area = gameArea;
    if (!customSafeArea) safeArea = {0.0f, 0.0f, float(area.w), float(area.h)};
}

float Screen::Aspect() const {
    return area.h > 0 ? float(area.w) / float(area.h) : 9.0f / 16.0f;
}

ScreenRect Screen::SafeArea() const {
    return safeArea;
}

void Screen::SetSafeArea(ScreenRect rect) {
    safeArea = rect;
    customSafeArea = true;
}

void Screen::SafeAreaAnchors(Vec2& anchorMin, Vec2& anchorMax) const {
    // At least 1, so an empty area does not divide by zero.
    const float w = std::max(1, area.w), h = std::max(1, area.h);
    // The screen counts y down, anchors count it up.
    anchorMin = {safeArea.x / w, 1.0f - (safeArea.y + safeArea.height) / h};
    anchorMax = {(safeArea.x + safeArea.width) / w, 1.0f - safeArea.y / h};
}

Picture Screen::CaptureFrame() {
    Picture picture;
    if (!renderer || area.w <= 0 || area.h <= 0) return picture;
    // Drawn even when the frame looks as the last: a GPU's back buffer is gone after a present.
    RenderSystem::Of(engine).Draw(true);
    picture.width = area.w;
    picture.height = area.h;
    picture.rgba.resize(std::size_t(area.w) * area.h * 4);
    // Lifts the viewport and clip left from drawing, so the area is read against the whole output.
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), area.w * 4) != 0) {
        Log::Error(std::string("Screen capture failed: ") + SDL_GetError());
        return {};
    }
    return picture;
}

// 1920x1080 gives h = 3413, too tall, so h = 1080, w = 607 and x = 656.
SDL_Rect Screen::Letterbox(int outputWidth, int outputHeight) {
    // Widest 9:16 area that fits, centred.
    int w = outputWidth, h = outputWidth * 16 / 9;
    if (h > outputHeight) {
        h = outputHeight;
        w = outputHeight * 9 / 16;
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

}  // namespace purrfall
