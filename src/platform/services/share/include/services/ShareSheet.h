// The desktop's share sheet: a picture, a title and a text handed over for sharing. The desktop has no
// sheet of apps to pick from, so it does what a player would do by hand: the picture is saved as a PNG in
// the player's pictures folder (XDG_PICTURES_DIR, else ~/Pictures) under Purrfall/, with the time in its
// name so earlier shares stay, and the text goes on the clipboard, ready to paste.
//
// The result reaches the callback at once: "Saved" with the picture's path as the target, or "Failed" with
// the reason (no folder, no space). Headless runs put nothing on the real clipboard; the text is kept in
// LastClipboardText() for tests, and save their pictures in the run's own data folder unless
// XDG_PICTURES_DIR names a folder. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "ui/Picture.h"

namespace purrfall {

class ShareSheet {
public:
    struct Result {
        bool saved = false;
        std::string name;    // "Saved" or "Failed"
        std::string target;  // the picture's path, or the reason it failed
    };

    // fileName is the picture's name as the game gives it ("Image.png"); the saved file keeps its extension.
    static Result Share(const Picture& picture, const std::string& fileName, const std::string& title,
                        const std::string& text);

    // The pictures folder: $XDG_PICTURES_DIR, then the fallback folder if one is set, then the XDG user-dirs
    // file's entry, or $HOME/Pictures.
    static std::filesystem::path PicturesFolder();
    // A folder used in place of the player's own pictures folder (headless runs); empty for none.
    static void SetFallbackFolder(const std::filesystem::path& folder);
    // Whether the clipboard is the desktop's (a window exists) or only remembered.
    static void SetUseSystemClipboard(bool use);
    static const std::string& LastClipboardText();
};

}  // namespace purrfall
