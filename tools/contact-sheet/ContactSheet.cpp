/*
 * Draws a parsed layout in two passes: the first walks the sections and their cells to fix every
 * position and the total height, the second fills the bands and draws the cells over them. Each
 * layer is either a flat colour or an SVG rasterised on the spot, blended onto what is already
 * there. A picture that fails becomes a cross and raises the counter that Render sets back to zero
 * at its start, so the count is to be read after Render and before the next one.
 */
#include "ContactSheet.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace purrfall {

namespace {

constexpr int GAP = 6;
constexpr int BAND_PADDING = 14;

// One placed cell of the flow layout.
struct Placement {
    // Points into the layout given to Render, so a placement is valid only while that layout stays
    // alive and unchanged.
    const SheetCell* cell;
    int x;
    int y;
};

}  // namespace

ContactSheet::ContactSheet(std::string assetRoot, int sheetWidth)
    : assetRoot(std::move(assetRoot)), sheetWidth(sheetWidth) {}

int ContactSheet::MissingNumber() const {
    return missingNumber;
}

SDL_Surface* ContactSheet::Rasterise(const std::string& path, int width, int height) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "contact-sheet: cannot open %s\n", path.c_str());
        return nullptr;
    }
    // This call leaves the stream open, so it is closed here whether or not rasterising worked.
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(file, width, height);
    SDL_RWclose(file);
    if (raw == nullptr) {
        std::fprintf(stderr, "contact-sheet: cannot rasterise %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // A fixed pixel format lets callers rely on 32-bit pixels with alpha in the top byte. The
    // caller owns the surface and frees it.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return picture;
}

SDL_Surface* ContactSheet::Render(const SheetLayout& layout) {
    missingNumber = 0;
    // First pass: place every cell, so the sheet can be allocated at its final height.
    std::vector<Placement> placements;
    struct Band {
        int top, bottom;
        const SheetSection* section;
    };
    std::vector<Band> bands;
    int y = 0;
    for (const SheetSection& section : layout.Sections()) {
        int top = y;
        int x = BAND_PADDING;
        int rowTop = y + BAND_PADDING;
        int rowHeight = 0;
        for (const SheetCell& cell : section.cells) {
            // With a 2048 sheet the limit is 2034: cells 500 wide start at 14, 520, 1026 and 1532
            // (ending at 2032), and the fifth, at 2038, wraps. The second condition keeps a cell
            // wider than the sheet on the row it starts, instead of leaving an empty row above it.
            bool full = x + cell.width > sheetWidth - BAND_PADDING && x > BAND_PADDING;
            if (cell.breakBefore || full) {
                rowTop += rowHeight + GAP;
                x = BAND_PADDING;
                rowHeight = 0;
            }
            placements.push_back({&cell, x, rowTop});
            x += cell.width + GAP;
            // The tallest cell sets the row's height; the others are aligned to its top.
            rowHeight = std::max(rowHeight, cell.height);
        }
        // A section without cells still gets a band of twice the padding, 28 pixels.
        y = rowTop + rowHeight + BAND_PADDING;
        bands.push_back({top, y, &section});
    }

    // A layout without sections has height 0; the sheet is then one pixel high.
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, sheetWidth, std::max(y, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (sheet == nullptr) return nullptr;
    // Bands are filled before any cell is drawn, because a fill overwrites what lies under it.
    for (const Band& band : bands) {
        SDL_Rect area{0, band.top, sheetWidth, band.bottom - band.top};
        SDL_FillRect(sheet, &area,
                     SDL_MapRGB(sheet->format, band.section->red, band.section->green, band.section->blue));
    }
    for (const Placement& placement : placements) DrawCell(sheet, *placement.cell, placement.x, placement.y);
    return sheet;
}

void ContactSheet::DrawCell(SDL_Surface* sheet, const SheetCell& cell, int x, int y) {
    SDL_Rect area{x, y, cell.width, cell.height};
    for (const SheetLayer& layer : cell.layers) DrawLayer(sheet, layer, area);
    // Placed layers may not spill into the neighbouring cells: clip them to this cell.
    SDL_SetClipRect(sheet, &area);
    for (const PlacedLayer& placed : cell.placed)
        DrawLayer(sheet, placed.layer, SDL_Rect{x + placed.x, y + placed.y, placed.width, placed.height});
    // The clip belongs to the sheet, so it is lifted here; otherwise the next cell would be cut to
    // this one's area.
    SDL_SetClipRect(sheet, nullptr);
}

void ContactSheet::DrawLayer(SDL_Surface* sheet, const SheetLayer& layer, const SDL_Rect& area) {
    if (layer.svgPath.empty()) {
        // A flat colour blends like any other layer, so a translucent swatch shows what it tints.
        SDL_Surface* swatch = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (swatch == nullptr) return;
        SDL_FillRect(swatch, nullptr,
                     SDL_MapRGBA(swatch->format, layer.red, layer.green, layer.blue, layer.alpha));
        SDL_SetSurfaceBlendMode(swatch, SDL_BLENDMODE_BLEND);
        // SDL writes the clipped rectangle back into the one it is given, so the blit gets a copy.
        SDL_Rect at = area;
        SDL_BlitSurface(swatch, nullptr, sheet, &at);
        SDL_FreeSurface(swatch);
        return;
    }
    SDL_Surface* picture = Rasterise(assetRoot + "/" + layer.svgPath, area.w, area.h);
    if (picture == nullptr) {
        DrawMissing(sheet, area);
        return;
    }
    // The picture keeps its aspect and may be smaller than the area: one of 100 × 60 in a 100 ×
    // 100 area is moved down by 20.
    SDL_Rect at{area.x + (area.w - picture->w) / 2, area.y + (area.h - picture->h) / 2, picture->w,
                picture->h};
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(picture, nullptr, sheet, &at);
    SDL_FreeSurface(picture);
}

// The cross fills a square as wide as the area's shorter side, from its top-left corner, with
// strokes five pixels wide. Counting happens per drawn layer, so one broken file used in three
// cells counts three times.
void ContactSheet::DrawMissing(SDL_Surface* sheet, const SDL_Rect& area) {
    ++missingNumber;
    Uint32 red = SDL_MapRGB(sheet->format, 230, 30, 40);
    int size = std::min(area.w, area.h);
    for (int i = 0; i < size; ++i) {
        for (int t = -2; t <= 2; ++t) {
            SDL_Rect dot{area.x + i + t, area.y + i, 1, 1};
            SDL_FillRect(sheet, &dot, red);
            SDL_Rect other{area.x + size - 1 - i + t, area.y + i, 1, 1};
            SDL_FillRect(sheet, &other, red);
        }
    }
}

}  // namespace purrfall
