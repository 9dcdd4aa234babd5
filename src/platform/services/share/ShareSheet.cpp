/*
 * Shares a picture by saving it as a time-stamped PNG and keeping the text as clipboard content.
 * Share finds the folder, creates it, writes the file, reads it back and only then touches the
 * clipboard. The folder override, the clipboard switch and the last text are shared by the whole
 * process.
 */
#include "services/ShareSheet.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "services/DeviceClock.h"

namespace purrfall {

namespace {
bool useSystemClipboard = false;
std::string clipboard;
std::filesystem::path fallbackFolder;

// An unset HOME gives an empty string, because building a std::string from a null pointer is not
// allowed.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// The PICTURES line of ~/.config/user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures".
std::filesystem::path FromUserDirs() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path config = configHome && *configHome
                                             ? std::filesystem::path(configHome)
                                             : std::filesystem::path(Home()) / ".config";
    std::ifstream file(config / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(file, line)) {
        // rfind with position 0 is a starts-with test, so commented-out entries do not match.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Drops the five characters of $HOME: with HOME=/home/cat, "$HOME/Pictures" becomes
        // /home/cat/Pictures.
        if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
        // Only an absolute path is accepted; otherwise the search goes on, and an empty path tells
        // PicturesFolder to use its default.
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}
}  // namespace

std::filesystem::path ShareSheet::PicturesFolder() {
    // A relative or empty value is ignored and the next source is tried. The variable comes before
    // the fallback folder, so it can redirect runs that set one.
    if (const char* set = std::getenv("XDG_PICTURES_DIR"); set && *set == '/') return set;
    if (!fallbackFolder.empty()) return fallbackFolder;
    if (auto fromFile = FromUserDirs(); !fromFile.empty()) return fromFile;
    return std::filesystem::path(Home()) / "Pictures";
}

void ShareSheet::SetFallbackFolder(const std::filesystem::path& folder) {
    fallbackFolder = folder;
}

void ShareSheet::SetUseSystemClipboard(bool use) {
    useSystemClipboard = use;
}

const std::string& ShareSheet::LastClipboardText() {
    return clipboard;
}

ShareSheet::Result ShareSheet::Share(const Picture& picture, const std::string& fileName,
                                     const std::string& title, const std::string& text) {
    Result result;
    // Starts out as failed, so each early return only has to fill in the reason.
    result.name = "Failed";
    if (picture.Empty()) {
        result.target = "there is no picture to share";
        return result;
    }
    const std::filesystem::path folder = PicturesFolder() / "Purrfall";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        result.target = "cannot make " + folder.string() + ": " + error.message();
        return result;
    }
    const DeviceClock::LocalTime now = DeviceClock::Now();
    std::string stamp = DeviceClock::Format(now);
    // Makes the stamp fit for a file name: spaces become underscores and colons become dashes, so
    // 12:30:05 turns into 12-30-05.
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = c == ' ' ? '_' : '-';
    // Only the stem and extension are used, so any folder in the given name is dropped:
    // "a/Cat.png" is saved as Cat-, the stamp, then .png.
    const std::filesystem::path given(fileName.empty() ? "Image.png" : fileName);
    const std::filesystem::path path =
        folder / fmt::format("{}-{}{}", given.stem().string(), stamp, given.extension().string());
    std::string why;
    // A full disk can cut the file short without the writer noticing: only a picture that reads back whole
    // counts as saved.
    const auto readBack = [&] {
        const Picture back = ReadPicture(path.string());
        return back.width == picture.width && back.height == picture.height;
    };
    // The read-back runs only after the writer reports success, and compares width and height, not
    // pixels.
    if (!WritePng(picture, path.string(), &why) || !readBack()) {
        std::filesystem::remove(path, error);  // never leave half a picture behind
        result.target = "cannot write " + path.string() + (why.empty() ? "" : ": " + why);
        return result;
    }
    (void)title;  // the desktop has no sheet to show a title on
    // Reached only once the picture is saved, so a failed share leaves the earlier text in place.
    clipboard = text;
    if (useSystemClipboard) SDL_SetClipboardText(clipboard.c_str());
    result.saved = true;
    result.name = "Saved";
    result.target = path.string();
    return result;
}

}  // namespace purrfall
