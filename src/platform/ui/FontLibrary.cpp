#include "FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"

namespace purrfall {

FontLibrary::FontLibrary(Engine&) {
    ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready) Log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (Opened& opened : fonts)
        if (opened.font) TTF_CloseFont(opened.font);
    if (ready) TTF_Quit();
}

FontLibrary::Face& FontLibrary::Find(bool bold) {
    Face& face = faces[bold ? 1 : 0];
    if (face.looked) return face;
    face.looked = true;
    // One face covers Latin, Hangul, kana and both Chinese scripts.
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(
            bold ? "Noto Sans CJK JP:style=Bold" : "Noto Sans CJK JP:style=Regular"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(family)).find("CJK") != std::string::npos) {
                face.file = reinterpret_cast<char*>(file);
                FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (face.file.empty() && bold) face = Find(false);  // bold falls back to regular
    return face;
}

void FontLibrary::Open(bool bold, int pixelSize) {
    Opened& opened = fonts[bold ? 1 : 0];
    if (opened.font || opened.failed) return;
    const Face& face = Find(bold);
    opened.font = face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    opened.size = pixelSize;
    opened.failed = !opened.font;
    if (!opened.font && !reported) {
        reported = true;
        Log::Error(
            face.file.empty()
                ? "Text cannot be drawn: fontconfig finds no Noto Sans CJK font (package fonts-noto-cjk)"
                : "Text cannot be drawn: cannot open " + face.file + ": " + TTF_GetError());
    }
}

void FontLibrary::OpenFaces() {
    if (!ready) return;
    Open(false, 16);
    Open(true, 16);
}

TTF_Font* FontLibrary::Font(int pixelSize, bool bold) {
    if (!ready) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 1024);
    Open(bold, pixelSize);
    Opened& opened = fonts[bold ? 1 : 0];
    if (!opened.font) return nullptr;
    // Another size of the open face: a few microseconds, where opening the face again takes milliseconds.
    if (opened.size != pixelSize && TTF_SetFontSize(opened.font, pixelSize) == 0) opened.size = pixelSize;
    return opened.size == pixelSize ? opened.font : nullptr;
}

}  // namespace purrfall
