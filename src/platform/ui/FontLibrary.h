// The fonts of the user interface: the Noto Sans CJK faces (regular and bold), found through fontconfig
// and opened once per pixel size. One per engine; a missing font is logged once and labels then draw
// nothing.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/Engine.h"

namespace purrfall {

class FontLibrary {
public:
    explicit FontLibrary(Engine& engine);
    ~FontLibrary();
    static FontLibrary& Of(Engine& engine) { return engine.Service<FontLibrary>(); }

    // The face at that pixel size, or nullptr when no font can be opened.
    TTF_Font* Font(int pixelSize, bool bold);

private:
    struct Face {
        std::string file;
        int index = 0;
        bool looked = false;
    };
    Face& Find(bool bold);

    bool ready = false;
    bool reported = false;
    Face faces[2];
    std::map<std::pair<int, bool>, TTF_Font*> open;
};

}  // namespace purrfall
