// Rasterises the game's SVG icon at the hicolor theme sizes, with SDL_image's own rasteriser (the one the
// game draws with), into assets/icon/hicolor/<N>x<N>/purrfall.png. Built and run by hand when the icon
// changes:
//   g++ -std=c++20 -O2 tools/icons/rasterise_icon.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) \
//       -o /tmp/rasterise_icon && /tmp/rasterise_icon assets/icon
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rasterise_icon ICON_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string svg = (folder / "purrfall.svg").string();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SDL_RWops* source = SDL_RWFromFile(svg.c_str(), "rb");
        if (!source) {
            std::fprintf(stderr, "cannot open %s\n", svg.c_str());
            return 1;
        }
        SDL_Surface* picture = IMG_LoadSizedSVG_RW(source, size, size);
        SDL_RWclose(source);
        if (!picture) {
            std::fprintf(stderr, "cannot rasterise %s: %s\n", svg.c_str(), IMG_GetError());
            return 1;
        }
        const std::filesystem::path out =
            folder / "hicolor" / (std::to_string(size) + "x" + std::to_string(size));
        std::filesystem::create_directories(out);
        const int saved = IMG_SavePNG(picture, (out / "purrfall.png").string().c_str());
        SDL_FreeSurface(picture);
        if (saved != 0) {
            std::fprintf(stderr, "cannot write %s\n", out.string().c_str());
            return 1;
        }
    }
    return 0;
}
