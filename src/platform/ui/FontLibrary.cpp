#include "FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "engine/Log.h"

namespace purrfall {

FontLibrary::FontLibrary(Engine&) {
    ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready) Log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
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

TTF_Font* FontLibrary::Font(int pixelSize, bool bold) {
    if (!ready) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 1024);
    const auto key = std::make_pair(pixelSize, bold);
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    const Face& face = Find(bold);
    TTF_Font* font =
        face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!font && !reported) {
        reported = true;
        Log::Error(
            face.file.empty()
                ? "Text cannot be drawn: fontconfig finds no Noto Sans CJK font (package fonts-noto-cjk)"
                : "Text cannot be drawn: cannot open " + face.file + ": " + TTF_GetError());
    }
    open[key] = font;
    return font;
}

}  // namespace purrfall
