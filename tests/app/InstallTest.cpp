/*
 * Tests how the game finds its content folder, first by asking AssetPath about small made-up
 * folder trees, then by installing the real build and running it. The trees live in
 * TemporaryFolder objects, which delete them on leaving the test, even after a failed assertion.
 * Outside programs run through Shell, whose exit status decides the checks and whose captured
 * output explains a failure. The install test depends on its order: cmake fills the prefix, the
 * installed files are looked up, the game runs from there, and validators then read the metadata.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AssetPath.h"

namespace purrfall {
namespace {

namespace fs = std::filesystem;

struct ShellRun {
    // Stays -1 when the command could not be started or did not exit normally. Real exit codes run
    // from 0 to 255, so this is never taken for one.
    int status = -1;
    std::string output;
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    // Error output is folded into the same pipe, so messages from cmake or the game end up in the
    // text that failed assertions print.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // Reading to the end comes first, so the command cannot stall on a full pipe; pclose then
    // waits for it and yields the wait status, from which the exit code is unpacked.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The name is pasted into the command line as it stands, so pass a plain word.
bool HasCommand(const std::string& name) {
    return Shell("command -v " + name + " >/dev/null").status == 0;
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the six X in place, so it needs a writable string; the result points
        // into that string and is copied into path before the string goes.
        std::string pattern = (fs::temp_directory_path() / "purrfall-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test run.
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// This single file is enough for the tests' folders to count as content. The temporary stream
// closes at the end of its statement, so the file is complete before anything looks for it.
void MakeContent(const fs::path& folder) {
    fs::create_directories(folder / "scene");
    std::ofstream(folder / "scene" / "main.json") << "{}";
}

TEST(ContentFolder, IsChosenFromTheEnvironmentTheInstallOrTheBuildTree) {
    TemporaryFolder root;
    const fs::path custom = root.path / "custom";
    const fs::path prefix = root.path / "prefix";
    // Never created on disk: Choose still has to return it as the last resort when nothing else
    // fits.
    const fs::path buildTree = root.path / "source" / "assets";
    MakeContent(custom);
    MakeContent(prefix / "share" / "purrfall");
    fs::create_directories(root.path / "empty" / "bin");
    // No binary is created either; only its path matters. From prefix/bin/purrfall the content is
    // expected in prefix/share/purrfall.
    const fs::path installed = prefix / "bin" / "purrfall";
    const fs::path elsewhere = root.path / "empty" / "bin" / "purrfall";
    const struct {
        std::string environment;
        fs::path binary;
        fs::path expected;
    } cases[] = {
        {custom.string(), installed, custom},  // the environment wins
        {(root.path / "nothing").string(), installed,
         prefix / "share" / "purrfall"},                 // unless it holds nothing
        {"", installed, prefix / "share" / "purrfall"},  // an installed binary finds its prefix
        {"", elsewhere, buildTree},                      // a prefix without content is not taken
        {"", fs::path(), buildTree},                     // nothing known: the build tree
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetPath::Choose(c.environment, c.binary, buildTree), c.expected) << c.environment;
    // The prefix holds content, so there is nothing to report, although the build tree does not
    // exist.
    EXPECT_EQ(AssetPath::MissingContent("", installed, buildTree), "");
}

// An install without its content, from a source tree that is gone: one line naming where it looked (the
// app throws it before opening anything, and main ends with it and a failure).
TEST(ContentFolder, NoneFoundIsOneLineNamingWhereItLooked) {
    TemporaryFolder root;
    const fs::path bin = root.path / "prefix" / "bin";
    fs::create_directories(bin);
    const std::string problem =
        AssetPath::MissingContent((root.path / "nothing").string(), bin / "purrfall", root.path / "gone");
    EXPECT_NE(problem.find("the game's content is missing"), std::string::npos) << problem;
    // The middle place is never passed in: it has to be derived from the binary's path, as
    // prefix/share/purrfall from prefix/bin/purrfall.
    for (const fs::path& place :
         {root.path / "nothing", root.path / "prefix" / "share" / "purrfall", root.path / "gone"})
        EXPECT_NE(problem.find(place.string()), std::string::npos) << place;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
}

// Installs the build into a temporary prefix and plays the installed game headless from there.
TEST(Installation, TheInstalledGameRunsOnItsOwnContent) {
    TemporaryFolder prefix;
    // cmake --install needs the build directory, which is taken to be the folder that holds the
    // built binary.
    const fs::path buildDir = fs::path(PURRFALL_BINARY).parent_path();
    const ShellRun install =
        Shell("cmake --install '" + buildDir.string() + "' --prefix '" + prefix.path.string() + "'");
    // Stops the test here, since each later check needs the installed files.
    ASSERT_EQ(install.status, 0) << install.output;

    const fs::path share = prefix.path / "share";
    for (const char* file : {"applications/io.github.purrfall.Purrfall.desktop",
                             "metainfo/io.github.purrfall.Purrfall.metainfo.xml", "man/man6/purrfall.6",
                             "icons/hicolor/scalable/apps/purrfall.svg", "purrfall/scene/main.json",
                             "purrfall/scene/play.json", "purrfall/localization/terms.json"})
        EXPECT_TRUE(fs::is_regular_file(share / file)) << file;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / (n + "x" + n) / "apps/purrfall.png"))
            << size;
    }

    TemporaryFolder data;
    // PURRFALL_ASSETS is removed because the environment wins over the install; a value set on the
    // developer's machine would send the game to other content.
    const ShellRun game = Shell("env -u PURRFALL_ASSETS '" + (prefix.path / "bin" / "purrfall").string() +
                                "' --headless --frames 120 --data-dir '" + data.path.string() + "'");
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("Content folder: " + (share / "purrfall").string()), std::string::npos)
        << game.output;
    // Any output containing this word fails the test, even when the game exits with 0, so mind the
    // wording of new log messages.
    EXPECT_EQ(game.output.find("cannot"), std::string::npos) << game.output;

    // The validators are optional: a machine without one skips its check and the test can still
    // pass.
    if (HasCommand("desktop-file-validate")) {
        const ShellRun desktop =
            Shell("desktop-file-validate '" +
                  (share / "applications/io.github.purrfall.Purrfall.desktop").string() + "'");
        EXPECT_EQ(desktop.status, 0) << desktop.output;
    }
    if (HasCommand("appstreamcli")) {
        const ShellRun meta =
            Shell("appstreamcli validate --no-net '" +
                  (share / "metainfo/io.github.purrfall.Purrfall.metainfo.xml").string() + "'");
        EXPECT_EQ(meta.status, 0) << meta.output;
    }
}

}  // namespace
}  // namespace purrfall
