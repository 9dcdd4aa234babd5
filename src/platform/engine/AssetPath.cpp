/*
 * Picks the folder that holds the game's content and turns relative asset names into paths inside
 * it. A folder qualifies by holding scene/main.json; Choose tries the environment's folder, then
 * the installed one, and falls back on the build tree. Folder makes that choice once and keeps it,
 * while MissingContent chooses afresh and names the places tried when the chosen folder has no
 * content.
 */
#include "engine/AssetPath.h"

#include <cstdlib>
#include <system_error>

namespace purrfall {

namespace {
bool HoldsContent(const std::filesystem::path& folder) {
    // With the error code passed in, a path that cannot be read counts as no content instead of
    // throwing.
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(folder / "scene" / "main.json", error);
}

std::filesystem::path RunningBinary() {
    std::error_code error;
    // Linux names the running binary here; elsewhere the installed layout is simply not found.
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : binary;
}
}  // namespace

std::filesystem::path AssetPath::Choose(std::string_view environment, const std::filesystem::path& binary,
                                        const std::filesystem::path& buildTree) {
    if (!environment.empty() && HoldsContent(std::filesystem::path(environment)))
        return std::filesystem::absolute(std::filesystem::path(environment));
    if (!binary.empty()) {
        // A binary at /usr/bin/purrfall gives /usr/share/purrfall.
        const std::filesystem::path installed = binary.parent_path().parent_path() / "share" / "purrfall";
        if (HoldsContent(installed)) return installed;
    }
    // Returned unchecked: whether it holds the content is for MissingContent to tell.
    return buildTree;
}

std::string AssetPath::MissingContent(std::string_view environment, const std::filesystem::path& binary,
                                      const std::filesystem::path& buildTree) {
    if (HoldsContent(Choose(environment, binary, buildTree))) return {};
    std::string places;
    if (!environment.empty()) places += std::string(environment) + " (PURRFALL_ASSETS), ";
    if (!binary.empty())
        places += (binary.parent_path().parent_path() / "share" / "purrfall").string() + ", ";
    places += buildTree.string();
    return "the game's content is missing: no scene/main.json in " + places +
           "; install the game with its content (make install) or set PURRFALL_ASSETS to its folder";
}

std::string AssetPath::MissingContent() {
    const char* environment = std::getenv("PURRFALL_ASSETS");
    return MissingContent(environment ? environment : "", RunningBinary(), PURRFALL_ASSET_DIR);
}

const std::filesystem::path& AssetPath::Folder() {
    // Chosen on the first call; a later change of the variable has no effect.
    static const std::filesystem::path folder = [] {
        const char* environment = std::getenv("PURRFALL_ASSETS");
        return Choose(environment ? environment : "", RunningBinary(), PURRFALL_ASSET_DIR);
    }();
    return folder;
}

std::string AssetPath::Of(std::string_view relative) {
    // An absolute path bypasses the content folder.
    if (!relative.empty() && relative.front() == '/') return std::string(relative);
    return (Folder() / relative).string();
}

}  // namespace purrfall
