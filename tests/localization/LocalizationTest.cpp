/*
 * Checks how terms from a JSON table become text on screen: loading the table, looking up a term
 * in the current language, filling {[name]} tokens from hooks, and rendering bound labels again
 * when what they show has changed. The fixture's tests start from a freshly loaded table with
 * English current, and they read the log as well as the returned text, since a gap in the table
 * shows up in both. The tests outside the fixture cover language codes, the device's locale and
 * the table shipped with the game, with their own Localization where they need one.
 */
#include "localization/Localization.h"
#include "localization/LocalizedText.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace purrfall {
namespace {

const std::string FIXTURE = std::string(LOCALIZATION_FIXTURE_DIR) + "/terms.json";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process, so lines left by an earlier test would be added
        // to CountLog's totals unless they are cleared here.
        Log::SetEcho(false);
        Log::ClearRecent();
        std::string error;
        // Fatal on purpose: without the table, lookups would give back their keys, so the test
        // body is skipped when the load fails.
        ASSERT_TRUE(localization.LoadTable(FIXTURE, &error)) << error;
    }
    void TearDown() override { Log::SetEcho(true); }

    // Matches by plain substring, so a bare term name counts any line that mentions it. Pass more
    // of the message to single out one kind of line.
    static int CountLog(const std::string& part) {
        auto lines = Log::Recent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }

    Localization localization;
};

TEST_F(LocalizationTest, TranslatesEveryLanguageOfTheTable) {
    const std::pair<Language, const char*> cases[] = {
        {Language::English, "Start"},          {Language::Korean, "시작"},
        {Language::Japanese, "スタート"},      {Language::ChineseTraditional, "開始"},
        {Language::ChineseSimplified, "开始"}, {Language::Spanish, "Empezar"},
        {Language::Portuguese, "Começar"}};
    // The table is loaded once and only the current language moves, so a switch has to work
    // without a reload.
    for (const auto& [language, text] : cases) {
        localization.SetLanguage(language);
        EXPECT_EQ(localization.Translate("Basic_Start"), text) << LanguageName(language);
    }
}

TEST_F(LocalizationTest, MissingTermOrLanguageShowsTheKeyAndLogsOnce) {
    EXPECT_EQ(localization.Translate("No_Such_Term"), "No_Such_Term");
    EXPECT_EQ(localization.Translate("No_Such_Term"), "No_Such_Term");
    EXPECT_EQ(CountLog("No_Such_Term"), 1);

    localization.SetLanguage(Language::Korean);  // Cat_Order has no Korean text
    EXPECT_EQ(localization.Translate("Cat_Order"), "Cat_Order");
    localization.Translate("Cat_Order");
    // The longer text ties the count to both the language code and the term, so a line about
    // another language cannot satisfy it.
    EXPECT_EQ(CountLog("\"ko\" text for the term \"Cat_Order\""), 1);

    // Korean is still current here and has no entry for this term, so the key comes back. The
    // English entry exists with no characters in it, and that is what is returned.
    EXPECT_EQ(localization.Translate("Empty_Text"), "Empty_Text");
    localization.SetLanguage(Language::English);
    EXPECT_EQ(localization.Translate("Empty_Text"), "") << "an empty text is a text, not a gap";
}

TEST_F(LocalizationTest, TokenHooksCompleteTokensWhileTranslating) {
    int number = 3;
    // The lambda holds number by reference, so assigning to it later reaches the hook without
    // registering again. The id is kept for the removal at the end.
    Localization::HookId hook = localization.AddTokenHook("number", [&] { return std::to_string(number); });
    EXPECT_EQ(localization.Translate("Cat_Order"), "Cat No. 3");
    number = 11;  // the hook is asked at each translation
    EXPECT_EQ(localization.Translate("Cat_Order"), "Cat No. 11");
    localization.SetLanguage(Language::Japanese);
    EXPECT_EQ(localization.Translate("Cat_Order"), "11番目の猫");

    // Tokens without a hook stay as written, a label's own hook wins over the shared one, and the latest
    // shared hook of a name is the one used.
    localization.SetLanguage(Language::English);
    localization.AddTokenHook("percent", [] { return "12"; });
    localization.AddTokenHook("percent", [] { return "0.5"; });
    // The label starts with rank alone, so percent falls through to the shared hooks, where the
    // second registration gives 0.5 and not 12. Once the label has its own percent, the same line
    // reads 100. Neither table knows unknown, so it keeps its brackets.
    Localization::TokenHookTable label{{"rank", [] { return "#7"; }}};
    EXPECT_EQ(localization.TranslateWithHooks("Rank_Line", label), "Top 0.5% (#7) {[unknown]}");
    label["percent"] = [] { return "100"; };
    EXPECT_EQ(localization.TranslateWithHooks("Rank_Line", label), "Top 100% (#7) {[unknown]}");

    localization.RemoveTokenHook(hook);
    EXPECT_EQ(localization.Translate("Cat_Order"), "Cat No. {[number]}");
    // The second token opens and never closes: completion has to leave the trailing {[ as text
    // while still filling the whole token before it.
    EXPECT_EQ(localization.CompleteTokens("{[rank]} and {[", &label), "#7 and {[");
}

TEST_F(LocalizationTest, BoundLabelsRenderAgainWhenTheLanguageChanges) {
    LocalizedText start("Basic_Start");
    LocalizedText order("Cat_Order");
    int pick = 0;
    order.SetTokenHook("number", [&] { return std::to_string(pick + 1); });

    // A label that has never been rendered counts as stale, so the first refresh returns true.
    EXPECT_TRUE(start.RefreshIfStale(localization));
    EXPECT_TRUE(order.RefreshIfStale(localization));
    EXPECT_EQ(start.Text(), "Start");
    EXPECT_EQ(order.Text(), "Cat No. 1");
    EXPECT_FALSE(start.RefreshIfStale(localization)) << "nothing changed, nothing to render";

    localization.SetLanguage(Language::Japanese);
    EXPECT_TRUE(start.RefreshIfStale(localization));
    EXPECT_EQ(start.Text(), "スタート");
    localization.SetLanguage(Language::Japanese);
    EXPECT_FALSE(start.IsStale(localization)) << "choosing the current language again changes nothing";

    pick = 4;  // a value behind a hook changed: the label is shown again
    order.Invalidate();
    // This one refresh picks up two changes: order was last rendered in English as No. 1, and it
    // now takes both the Japanese text and pick + 1 = 5.
    EXPECT_TRUE(order.RefreshIfStale(localization));
    EXPECT_EQ(order.Text(), "5番目の猫");

    start.SetTerm("Cat_Order");
    EXPECT_TRUE(start.IsStale(localization));
}

TEST_F(LocalizationTest, DamagedTableKeepsThePreviousOne) {
    const std::string path = ::testing::TempDir() + "/damaged_terms.json";
    // Four kinds of damage: JSON cut off inside a string, valid JSON whose top level is an array,
    // a text that is a number, and a term that holds a string where its languages should be.
    const char* damaged[] = {"{\"terms\": {\"Basic_Start\": {\"en\": \"Sta", "[1, 2]",
                             "{\"terms\": {\"Basic_Start\": {\"en\": 5}}}",
                             "{\"terms\": {\"Basic_Start\": \"Start\"}}"};
    for (const char* text : damaged) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadTable reads it.
        std::ofstream(path, std::ios::trunc) << text;
        std::uint64_t before = localization.Revision();
        std::string error;
        EXPECT_FALSE(localization.LoadTable(path, &error)) << text;
        EXPECT_FALSE(error.empty());
        // A failed load must not count as a change, so the revision stays put and the fixture's
        // texts still answer.
        EXPECT_EQ(localization.Revision(), before);
        EXPECT_EQ(localization.Translate("Basic_Start"), "Start");
    }
    std::string error;
    EXPECT_FALSE(localization.LoadTable(path + ".missing", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(LanguageTest, CodesNamesAndDeviceLocales) {
    for (Language language : ALL_LANGUAGES) {
        EXPECT_EQ(LanguageFromCode(LanguageCode(language)), language);
        EXPECT_EQ(LanguageFromName(LanguageName(language)), language);
    }
    // Codes are matched by exact case, unlike the region of a locale further down, where zh-tw
    // works as well as zh_TW.
    EXPECT_EQ(LanguageFromCode("EN"), std::nullopt);
    EXPECT_EQ(LanguageFromName("Klingon"), std::nullopt);

    // The part before the first separator picks the language, and an unlisted one falls back to
    // English. Chinese looks further: TW, HK or Hant gives Traditional, the other rows Simplified.
    // In zh-Hant-CN the script outweighs the region.
    const std::pair<const char*, Language> locales[] = {{"ja", Language::Japanese},
                                                        {"ko_KR.UTF-8", Language::Korean},
                                                        {"pt-BR", Language::Portuguese},
                                                        {"es_MX@euro", Language::Spanish},
                                                        {"zh_TW", Language::ChineseTraditional},
                                                        {"zh-HK", Language::ChineseTraditional},
                                                        {"zh-Hant-CN", Language::ChineseTraditional},
                                                        {"zh-tw", Language::ChineseTraditional},
                                                        {"zh_CN", Language::ChineseSimplified},
                                                        {"zh-sc", Language::ChineseSimplified},
                                                        {"zh", Language::ChineseSimplified},
                                                        {"fr_FR", Language::English},
                                                        {"C", Language::English},
                                                        {"", Language::English}};
    for (const auto& [locale, language] : locales) EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

TEST(LanguageTest, DeviceLanguageFollowsTheOverrideThenTheDevice) {
    Localization localization;
    // SDL reads the device locale from LANG (then LANGUAGE) on Linux.
    const char* saved = std::getenv("LANG");
    // Copied before setenv runs, because changing the variable may invalidate the pointer getenv
    // returned. After that, saved only tells whether LANG was set at all.
    std::string savedLang = saved != nullptr ? saved : "";
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(localization.DeviceLanguage(), Language::Korean);
    localization.SetDeviceLanguageOverride("ja");
    EXPECT_EQ(localization.DeviceLanguage(), Language::Japanese);
    localization.SetDeviceLanguageOverride("");
    EXPECT_EQ(localization.DeviceLanguage(), Language::Korean);
    // The environment belongs to the whole process, so later tests need it back as it was,
    // including the case where LANG did not exist.
    if (saved != nullptr)
        setenv("LANG", savedLang.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST(ShippedTableTest, LoadsWithEveryLanguage) {
    const std::string path = Localization::DefaultTablePath();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no table shipped yet at " << path;
    Localization localization;
    std::string error;
    ASSERT_TRUE(localization.LoadTable(path, &error)) << error;
    for (Language language : ALL_LANGUAGES) {
        localization.SetLanguage(language);
        // A gap returns the key itself, so a result that differs from the key shows that the
        // language has a text. Only this one term is probed, not the whole table.
        EXPECT_NE(localization.Translate("Basic_Start"), "Basic_Start") << LanguageName(language);
    }
}

}  // namespace
}  // namespace purrfall
