/*
 * Writes small JSON files into a temporary folder, loads them in pairs through the engine's
 * Configuration, then checks what the typed getters return and which lines reach the log. Load
 * takes the shipped file first and the user file second, and the second wins. The fixture gives
 * each test an empty folder and an engine of its own, while the log is reached through static
 * calls and is cleared by the tests that count its lines.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/Configuration.h"

namespace purrfall {
namespace {

namespace fs = std::filesystem;

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the name, so the folder is emptied before use.
        folder = fs::temp_directory_path() / ("purrfall-config-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. Opening also truncates, so a test can rewrite user.json for each case.
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    fs::path folder;
    Engine engine;
};

TEST_F(ConfigurationTest, TheUserFileOverridesTheShippedValuesKeyByKey) {
    WriteFile("shipped.json",
              R"({"links": {"privacy": "https://a", "shop": {"ja": "https://ja", "other": "https://x"}},
                                   "ads": {"countdown": 5, "fill": 0.9, "personalised": true}})");
    // Names one key inside each nested object. Replacing "links" or "shop" whole would lose
    // links.privacy and links.shop.other, which are expected to survive below.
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
    // A value set at run time wins over both files: 5 shipped, 2 from the user, now 9.
    config.Set("ads.countdown", 9);
    EXPECT_EQ(config.GetInt("ads.countdown", 0), 9);
}

// Each line the player reads on the terminal says what is wrong with the file, in one line.
std::vector<std::string> ConfigurationLines() {
    std::vector<std::string> lines;
    for (const std::string& line : Log::Recent())
        if (line.find("Configuration: ") != std::string::npos) lines.push_back(line);
    return lines;
}

TEST_F(ConfigurationTest, ABrokenOrMissingUserFileLeavesTheShippedValuesAndSaysWhereItBreaks) {
    WriteFile("shipped.json", R"({"mail": "a@b"})");
    const struct {
        const char* user;
        const char* said;
    } cases[] = {
        {"{\"services\": {\"url\": \"https://x\",\n",
         "cannot be read (parse error at line 2, column 1: syntax error while parsing object key - "
         "unexpected end of input"},  // cut short
        {"{not json", "cannot be read (parse error at line 1, column 3"},
        {"[1, 2]", "is array, not a JSON object of values"},
        {"\"text\"", "is string, not a JSON object of values"},
    };
    for (const auto& c : cases) {
        WriteFile("user.json", c.user);
        // Without this, lines of the previous case would be counted too and the check for exactly
        // one line would fail.
        Log::ClearRecent();
        Configuration& config = Configuration::Of(engine);
        config.Load(folder / "shipped.json", folder / "user.json");
        EXPECT_EQ(config.GetString("mail", ""), "a@b") << c.user;
        const auto lines = ConfigurationLines();
        ASSERT_EQ(lines.size(), 1u) << c.user;
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("user.json"), std::string::npos) << lines[0];
    }
    Configuration& config = Configuration::Of(engine);
    // "mail" was loaded just before, so getting the fallback shows that Load drops the values of
    // earlier calls.
    config.Load(folder / "missing.json", folder / "also-missing.json");
    EXPECT_EQ(config.GetString("mail", "fallback"), "fallback");
}

TEST_F(ConfigurationTest, AValueOfAnotherKindIsNamedOnceAndTheDefaultUsed) {
    WriteFile("shipped.json", R"({"services": {"requestTimeoutMs": 8000}})");
    WriteFile("user.json", R"({"services": {"requestTimeoutMs": "3000", "maxAttempts": 2}})");
    Log::ClearRecent();
    Configuration& config = Configuration::Of(engine);
    config.Load(folder / "shipped.json", folder / "user.json");
    EXPECT_EQ(config.GetInt("services.requestTimeoutMs", 8000), 8000);
    // Read a second time on purpose: the repeat must give the same fallback without adding a
    // second line to the log.
    EXPECT_EQ(config.GetInt("services.requestTimeoutMs", 8000), 8000);
    EXPECT_EQ(config.GetInt("services.maxAttempts", 1), 2);
    EXPECT_EQ(config.GetInt("services.connectTimeoutMs", 3000), 3000) << "not set: no word about it";
    const auto lines = ConfigurationLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("services.requestTimeoutMs should be a whole number, not \"3000\"; 8000 is used"),
              std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace purrfall
