// Where the game's content (scene files, pictures, sounds, texts, configuration) is found at run time.
//
// The folder is chosen once, the first time it is asked for: the environment variable PURRFALL_ASSETS
// when it names a folder; else the installed layout, <prefix>/share/purrfall beside <prefix>/bin where the
// running binary sits; else the source tree's assets/ that the build was made from (a build-tree run).
// A folder counts only when it holds scene/main.json, so a half-installed prefix is never taken.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace purrfall {

class AssetPath {
public:
    // The content folder (absolute).
    static const std::filesystem::path& Folder();
    // An asset by its path inside the folder ("scene/main.json"); an absolute path is returned as it is.
    static std::string Of(std::string_view relative);

    // The choice above made from explicit inputs, so it can be tested: the environment value (may be
    // empty), the running binary's path (may be empty) and the build tree's folder.
    static std::filesystem::path Choose(std::string_view environment, const std::filesystem::path& binary,
                                        const std::filesystem::path& buildTree);
    // When none of those folders holds the content (an install without it, a moved source tree): the one
    // line that says so and where it was looked for; empty when the content is there.
    static std::string MissingContent();
    static std::string MissingContent(std::string_view environment, const std::filesystem::path& binary,
                                      const std::filesystem::path& buildTree);
};

}  // namespace purrfall
