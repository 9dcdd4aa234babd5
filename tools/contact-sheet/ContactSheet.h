// Draws a SheetLayout onto one surface: every SVG layer is rasterised by SDL_image at its cell's size (the
// picture keeps its aspect and is centred), exactly as the game rasterises it, and blended over the layers
// below. A picture that is missing or does not rasterise is drawn as a red cross and counted, so a broken
// asset shows on the sheet instead of stopping the review.
#pragma once

#include "SheetLayout.h"

#include <SDL.h>

#include <string>

namespace purrfall {

class ContactSheet {
public:
    ContactSheet(std::string assetRoot, int sheetWidth);

    // Returns a new surface the caller frees with SDL_FreeSurface, or nullptr when SDL cannot allocate it.
    SDL_Surface* Render(const SheetLayout& layout);

    // Pictures that could not be drawn by the last Render.
    int MissingNumber() const;

    // Rasterises one SVG file at width x height (aspect kept); nullptr and a message on failure.
    static SDL_Surface* Rasterise(const std::string& path, int width, int height);

private:
    void DrawCell(SDL_Surface* sheet, const SheetCell& cell, int x, int y);
    void DrawLayer(SDL_Surface* sheet, const SheetLayer& layer, const SDL_Rect& area);
    void DrawMissing(SDL_Surface* sheet, const SDL_Rect& area);

    std::string assetRoot;
    int sheetWidth;
    int missingNumber = 0;
};

}  // namespace purrfall
