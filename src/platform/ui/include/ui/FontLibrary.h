// The fonts of the user interface: the Noto Sans CJK faces (regular and bold), found through fontconfig.
// Each face is open once for any pixel size (set to the size asked, a few microseconds), and a size asked
// for again after another gets a face of its own, opened on a worker thread: setting a face's size forgets
// the glyphs it has drawn, and a frame drawing texts at three sizes drew every glyph anew (ten times slower
// than from the glyphs kept), while opening a face takes milliseconds, too long for a frame (a growing
// banner asks for one new size after another). One per engine; a missing font is logged once and labels
// then draw nothing.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // The faces open at one size each (the one that takes any size aside), for a check; and waits until
    // those asked for are open.
    int SizedFaces(bool bold) const { return int(fonts[bold ? 1 : 0].sized.size()); }
    void WaitForFaces();

    // Sizes with a face of their own, at most, per face; beyond, the least used recently is closed. A
    // merge shows five sizes of the bold face at once (the pop, the score, the combo banner...): with fewer
    // faces than that they close and reopen all along, and the shared face's glyphs go at every turn.
    static constexpr int MAX_SIZED = 6;

private:
    struct Face {
        std::string file;
        int index = 0;
        bool looked = false;
    };
    Face& Find(bool bold);
    void Open(bool bold, int pixelSize);
    // Takes the faces the worker has opened.
    void Adopt();
    void OpenInBackground(bool bold, int pixelSize);

    bool ready = false;
    bool reported = false;
    Face faces[2];
    struct Sized {
        int size = 0;
        TTF_Font* font = nullptr;
        std::uint64_t used = 0;
    };
    struct Opened {
        TTF_Font* font = nullptr;  // takes any size
        int size = 0;
        bool failed = false;
        std::vector<Sized> sized;
        std::vector<int> asked;    // sizes the face that takes any size has been set to
        std::vector<int> opening;  // sizes the worker is opening
    };
    Opened fonts[2];  // regular, bold
    std::uint64_t uses = 0;

    // FreeType wants faces made and closed one at a time; drawing with one face while another is made is
    // safe.
    struct Opener;
    std::unique_ptr<Opener> opener;
};

}  // namespace purrfall
