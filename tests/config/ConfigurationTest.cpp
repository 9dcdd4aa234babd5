#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "services/Configuration.h"

namespace purrfall {
namespace {

namespace fs = std::filesystem;

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("purrfall-config-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    fs::path folder;
    Engine engine;
};

TEST_F(ConfigurationTest, TheUserFileOverridesTheShippedValuesKeyByKey) {
    WriteFile("shipped.json",
              R"({"links": {"privacy": "https://a", "shop": {"ja": "https://ja", "other": "https://x"}},
                                   "ads": {"countdown": 5, "fill": 0.9, "personalised": true}})");
    WriteFile("user.json", R"({"links": {"shop": {"ja": "https://mine"}}, "ads": {"countdown": 2}})");
    Configuration& config = Configuration::Of(engine);
    config.Load(folder / "shipped.json", folder / "user.json");
    EXPECT_EQ(config.GetString("links.privacy", ""), "https://a");
    EXPECT_EQ(config.GetString("links.shop.ja", ""), "https://mine");
    EXPECT_EQ(config.GetString("links.shop.other", ""), "https://x");
    EXPECT_EQ(config.GetInt("ads.countdown", 0), 2);
    EXPECT_DOUBLE_EQ(config.GetDouble("ads.fill", 0), 0.9);
    EXPECT_TRUE(config.GetBool("ads.personalised", false));
    // Missing values and values of another kind give the fallback.
    EXPECT_EQ(config.GetString("links.nothing", "none"), "none");
    EXPECT_EQ(config.GetInt("links.privacy", 7), 7);
    EXPECT_EQ(config.GetString("links.privacy.deeper", "none"), "none");
    config.Set("ads.countdown", 9);
    EXPECT_EQ(config.GetInt("ads.countdown", 0), 9);
}

TEST_F(ConfigurationTest, ABrokenOrMissingUserFileLeavesTheShippedValues) {
    WriteFile("shipped.json", R"({"mail": "a@b"})");
    for (const char* user : {"{not json", "[1, 2]", "\"text\""}) {
        WriteFile("user.json", user);
        Configuration& config = Configuration::Of(engine);
        config.Load(folder / "shipped.json", folder / "user.json");
        EXPECT_EQ(config.GetString("mail", ""), "a@b") << user;
    }
    Configuration& config = Configuration::Of(engine);
    config.Load(folder / "missing.json", folder / "also-missing.json");
    EXPECT_EQ(config.GetString("mail", "fallback"), "fallback");
}

}  // namespace
}  // namespace purrfall
