// The headless scripts that the README and the docs show are run as written, as a new player's first run:
// each shell block that starts the game headless runs in a folder of its own (build/purrfall there is the
// built game; /tmp/ in the block is that folder, so nothing is left behind) and must end with status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DriverFixture.h"

namespace purrfall::test {
namespace {

namespace fs = std::filesystem;

struct Block {
    std::string file;
    int line = 0;
    std::string text;
};

// The fenced blocks of a Markdown file that run the game headless.
std::vector<Block> HeadlessBlocks(const fs::path& path, const std::string& name) {
    std::vector<Block> blocks;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    Block* open = nullptr;
    std::vector<Block> all;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            if (open) {
                open = nullptr;
            } else {
                all.push_back({name, number, ""});
                open = &all.back();
            }
            continue;
        }
        if (open) open->text += line + "\n";
    }
    for (const Block& b : all)
        if (b.text.find("purrfall --headless") != std::string::npos) blocks.push_back(b);
    return blocks;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class DocScripts : public DriverFixture {};

TEST_F(DocScripts, EveryHeadlessScriptOfTheReadmeAndTheDocsRunsAsWritten) {
    const fs::path source = fs::path(PURRFALL_ASSET_DIR).parent_path();
    std::vector<Block> blocks;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        // Not the build trees, the repository's own files or installed packages.
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.' || name == "node_modules")) {
            it.disable_recursion_pending();
            continue;
        }
        if (p.extension() != ".md") continue;
        for (Block& b : HeadlessBlocks(p, fs::relative(p, source).string())) blocks.push_back(std::move(b));
    }
    ASSERT_FALSE(blocks.empty()) << "the README shows a headless game";

    int n = 0;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.file + ":" + std::to_string(b.line));
        const fs::path folder = TempPath("block" + std::to_string(n++));
        fs::create_directories(folder / "build");
        fs::create_symlink(PURRFALL_BINARY, folder / "build" / "purrfall");
        const std::string text = Replace(b.text, "/tmp/", folder.string() + "/");
        std::ofstream(folder / "block.sh") << "set -e\n" << text;
        const std::string command =
            "cd '" + folder.string() +
            "' && ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy bash block.sh >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        std::stringstream err;
        err << std::ifstream(folder / "err.txt").rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << b.text << "\n" << err.str();
    }
}

}  // namespace
}  // namespace purrfall::test
