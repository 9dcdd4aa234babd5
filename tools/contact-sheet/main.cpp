// contact-sheet: renders the art review sheet, or one SVG to a PNG (used for the application icon).
//   contact-sheet sheet LAYOUT_FILE ASSET_ROOT OUT.png [WIDTH]
//   contact-sheet render IN.svg OUT.png WIDTH HEIGHT
//   contact-sheet bounds IN.svg...       prints each picture's painted box in its own pixels (x y w h)
#include "ContactSheet.h"
#include "SheetLayout.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Exit code 2 marks a wrong command line; work that failed gives 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: contact-sheet sheet LAYOUT_FILE ASSET_ROOT OUT.png [WIDTH]\n"
                 "       contact-sheet render IN.svg OUT.png WIDTH HEIGHT\n"
                 "       contact-sheet bounds IN.svg...\n");
    return 2;
}

// Accepts a whole number from 1 to 8192 and nothing after it: "12px" stops at p and is refused,
// and so is an empty text. A number too large for long comes back as the type's limit and fails
// the range check. On failure out keeps its value.
bool ParseSize(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 8192) return false;
    out = static_cast<int>(value);
    return true;
}

int RenderSheet(const std::string& layoutPath, const std::string& assetRoot, const std::string& outPath,
                int width) {
    std::ifstream file(layoutPath);
    if (!file) {
        std::fprintf(stderr, "contact-sheet: cannot read %s\n", layoutPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Parse takes the text as a whole, so the file was read in full first. Its error already
    // carries the line number; the path is added here.
    purrfall::SheetLayout layout = purrfall::SheetLayout::Parse(text.str());
    if (!layout.Ok()) {
        std::fprintf(stderr, "contact-sheet: %s: %s\n", layoutPath.c_str(), layout.Error().c_str());
        return 1;
    }
    purrfall::ContactSheet sheet(assetRoot, width);
    SDL_Surface* surface = sheet.Render(layout);
    if (surface == nullptr) {
        std::fprintf(stderr, "contact-sheet: cannot allocate the sheet: %s\n", SDL_GetError());
        return 1;
    }
    // The result is kept rather than acted on at once, so that the surface can be reported and
    // freed on both outcomes.
    int saved = IMG_SavePNG(surface, outPath.c_str());
    std::fprintf(stderr, "contact-sheet: %s %dx%d, %d missing pictures\n", outPath.c_str(), surface->w,
                 surface->h, sheet.MissingNumber());
    SDL_FreeSurface(surface);
    if (saved != 0) {
        std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", outPath.c_str(), IMG_GetError());
        return 1;
    }
    // The PNG is written even when pictures are missing, crosses included, but the exit code is
    // then 1, so a script can notice.
    return sheet.MissingNumber() == 0 ? 0 : 1;
}

// The picture keeps its aspect inside width × height, so the PNG can be smaller in one direction:
// a square SVG asked for at 200 × 100 comes out 100 × 100. Rasterise prints its own message on
// failure.
int RenderOne(const std::string& svgPath, const std::string& outPath, int width, int height) {
    SDL_Surface* picture = purrfall::ContactSheet::Rasterise(svgPath, width, height);
    if (picture == nullptr) return 1;
    int saved = IMG_SavePNG(picture, outPath.c_str());
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", outPath.c_str(), IMG_GetError());
        return 1;
    }
    return 0;
}

// The box around every pixel with some opacity, so a piece that touches the picture's edge (and would be
// cut off there) shows up in review.
int PrintBounds(const std::string& svgPath) {
    // Zero for both sizes asks for the SVG at its own size, so the box is in the picture's own
    // pixels.
    SDL_Surface* picture = purrfall::ContactSheet::Rasterise(svgPath, 0, 0);
    if (picture == nullptr) return 1;
    // Each side starts beyond the opposite edge, so the first painted pixel sets all four; right
    // stays -1 if there is none.
    int left = picture->w, top = picture->h, right = -1, bottom = -1;
    SDL_LockSurface(picture);
    for (int y = 0; y < picture->h; ++y) {
        // Rows are found through the pitch, in bytes, because a row may be longer than its pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            // Rasterise returns ARGB8888, so the top byte is alpha. Even the faintest opacity
            // counts as painted.
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    SDL_UnlockSurface(picture);
    // Both edges are inside the box, hence the + 1 in the sizes: left 3 and right 10 make a width
    // of 8.
    if (right < 0)
        std::printf("%s empty %dx%d\n", svgPath.c_str(), picture->w, picture->h);
    else
        std::printf("%s %d %d %d %d of %dx%d\n", svgPath.c_str(), left, top, right - left + 1,
                    bottom - top + 1, picture->w, picture->h);
    SDL_FreeSurface(picture);
    return 0;
}

}  // namespace

// A command runs only with the number of arguments it takes; everything else falls through to the
// usage text.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    // The default sheet width, replaced when a fifth argument is given; the render command
    // overwrites both sizes.
    int width = 2048;
    int height = 0;
    if (command == "sheet" && (argc == 5 || argc == 6)) {
        if (argc == 6 && !ParseSize(argv[5], width)) return Usage();
        return RenderSheet(argv[2], argv[3], argv[4], width);
    }
    if (command == "bounds" && argc >= 3) {
        int failed = 0;
        // A picture that fails does not stop the ones after it, yet the exit code is 1 if any of
        // them failed.
        for (int i = 2; i < argc; ++i) failed |= PrintBounds(argv[i]);
        return failed;
    }
    if (command == "render" && argc == 6) {
        if (!ParseSize(argv[4], width) || !ParseSize(argv[5], height)) return Usage();
        return RenderOne(argv[2], argv[3], width, height);
    }
    return Usage();
}
