// The folders of src/ depend in one direction: a folder includes only the headers of the folders below it.
//
//   services            the game-services component (imports nothing of the game)
//   platform, server    the engine and the kinds the game expects; the services' HTTP server
//   shared              what every concern of the game writes to: the save-data store, analytics
//   audio               the sound manager
//   game                the controller object's core, the shared data, the balls and the zones
//   economy, decoration, persistence, social   the subsystems over the game, side by side (none
//                       includes another)
//   shell               the frame around them: navigation, settings, outreach
//   app                 main, the headless driver
//
// A header belongs to the folder whose include/ tree holds it. The includes that still go against the
// direction are listed, one "file: header" a line, in upward-includes.txt beside this test: the list only
// shrinks. A new upward include fails here with its file and header; so does a listed one that is gone
// (take it off the list).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace purrfall::test {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> LAYER = {
    {"services", 0}, {"platform", 1},   {"server", 1},      {"shared", 2}, {"audio", 3}, {"game", 4},
    {"economy", 5},  {"decoration", 5}, {"persistence", 5}, {"social", 5}, {"shell", 6}, {"app", 7},
};

std::string TopFolder(const fs::path& src, const fs::path& file) {
    return fs::relative(file, src).begin()->string();
}

// "ns/File.h" -> the folders whose include/ tree holds it.
std::map<std::string, std::set<std::string>> HeaderOwners(const fs::path& src) {
    std::map<std::string, std::set<std::string>> owners;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        const fs::path relative = fs::relative(entry.path(), src);
        fs::path afterInclude;
        bool seen = false;
        for (const fs::path& part : relative) {
            if (seen) afterInclude /= part;
            if (part == "include") seen = true;
        }
        if (seen) owners[afterInclude.generic_string()].insert(relative.begin()->string());
    }
    return owners;
}

// "src/<file>: <header>" for every include of a folder's header from a folder at its layer or below.
std::set<std::string> UpwardIncludes(const fs::path& src) {
    const auto owners = HeaderOwners(src);
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string from = TopFolder(src, entry.path());
        const auto fromLayer = LAYER.find(from);
        if (fromLayer == LAYER.end()) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const auto owner = owners.find(m[1].str());
            if (owner == owners.end()) continue;
            for (const std::string& to : owner->second) {
                if (to == from) continue;
                const auto toLayer = LAYER.find(to);
                if (toLayer == LAYER.end() || toLayer->second < fromLayer->second) continue;
                found.insert("src/" + fs::relative(entry.path(), src).generic_string() + ": " + m[1].str());
            }
        }
    }
    return found;
}

std::set<std::string> Listed(const fs::path& list) {
    std::set<std::string> listed;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') listed.insert(line);
    return listed;
}

TEST(IncludeDirection, NoFolderIncludesAFolderAboveOrBesideIt) {
    const fs::path root = fs::path(PURRFALL_ASSET_DIR).parent_path();
    const std::set<std::string> found = UpwardIncludes(root / "src");
    const std::set<std::string> listed = Listed(root / "tests" / "layers" / "upward-includes.txt");
    std::ostringstream added, gone;
    for (const std::string& include : found)
        if (!listed.count(include)) added << "  " << include << "\n";
    for (const std::string& include : listed)
        if (!found.count(include)) gone << "  " << include << "\n";
    EXPECT_EQ(added.str(), "")
        << "Includes against the folders' direction (services <- platform <- shared <- audio <- "
           "game <- economy, decoration, persistence, social <- shell <- app); ask the other "
           "concern through an interface of a lower folder instead:\n"
        << added.str();
    EXPECT_EQ(gone.str(), "")
        << "Upward includes that are gone: take them off tests/layers/upward-includes.txt:\n"
        << gone.str();
}

}  // namespace
}  // namespace purrfall::test
