// The screens look as they always have: the screenshot script played again draws the committed
// screenshots of docs/screenshots, within filtering differences on picture edges (a cat's outline may
// land a pixel over: at most 1.5 % of the pixels differ by more than 24 levels, and 2 levels on average).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "DriverFixture.h"
#include "PixelDifference.h"
#include "ui/Picture.h"

namespace purrfall::test {
namespace {

class Screenshots : public DriverFixture {};

TEST_F(Screenshots, EveryScreenDrawsAsItsCommittedScreenshot) {
    const std::filesystem::path root = std::filesystem::path(PURRFALL_ASSET_DIR).parent_path();
    std::ifstream in(root / "tools/scene/screenshots.txt");
    ASSERT_TRUE(in) << "the screenshot script";
    std::stringstream text;
    text << in.rdbuf();
    // The same script, its pictures written here instead.
    const std::string script =
        std::regex_replace(text.str(), std::regex("docs/screenshots/"), TempPath("") + "/");
    // As the binary plays it: a first run that asks the advert consent question.
    std::filesystem::create_directories(DataDir());
    std::ofstream(std::filesystem::path(DataDir()) / "config.json") << R"({"adverts": {"askConsent": true}})";
    const ScriptRun run = RunScript(script, {"--size", "540x960", "--seed", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "docs/screenshots")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().filename().string();
        if (script.find("/" + name) == std::string::npos) continue;
        const Picture committed = ReadPicture(entry.path().string());
        const Picture drawn = ReadPicture(TempPath(name));
        ASSERT_FALSE(drawn.Empty()) << name << " was not taken";
        const PixelDifference d = Compare(committed, drawn, 24);
        EXPECT_LT(d.mean, 2.0) << name << ": " << d.Describe();
        EXPECT_LT(d.shareOver, 0.015) << name << ": " << d.Describe();
        ++compared;
    }
    EXPECT_GE(compared, 6);
}

}  // namespace
}  // namespace purrfall::test
