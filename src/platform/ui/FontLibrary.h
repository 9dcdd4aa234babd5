// The fonts of the user interface: the Noto Sans CJK faces (regular and bold), found through fontconfig
// and opened once each; a text at another pixel size sets the open face to that size (opening the face
// again for each size took milliseconds, a visible stall when a growing banner asked for a new size). One per
// engine; a missing font is logged once and labels then draw nothing.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "engine/Engine.h"

namespace purrfall {

class FontLibrary {
public:
    explicit FontLibrary(Engine& engine);
    ~FontLibrary();
    static FontLibrary& Of(Engine& engine) { return engine.Service<FontLibrary>(); }

    // Finds and opens both faces now (fontconfig and the faces take some tens of milliseconds), when
    // they are not yet open.
    void OpenFaces();
    // The face at that pixel size, or nullptr when no font can be opened. Valid until the next call.
    TTF_Font* Font(int pixelSize, bool bold);

private:
    struct Face {
        std::string file;
        int index = 0;
        bool looked = false;
    };
    Face& Find(bool bold);
    void Open(bool bold, int pixelSize);

    bool ready = false;
    bool reported = false;
    Face faces[2];
    struct Opened {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    Opened fonts[2];  // regular, bold
};

}  // namespace purrfall
