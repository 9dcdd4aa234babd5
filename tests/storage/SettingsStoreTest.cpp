/*
 * Tests SettingsStore, a key-value store with its own file that lives beside the save file.
 * Setters change values in memory, and Flush or the store's end puts them on file. Readers don't
 * throw: a missing, damaged or wrong-typed entry gives the caller's fallback. The SettingsHealing
 * tests start from one sound file, damage a copy of its text in a known place, and check that only
 * the entry hit is lost.
 */
#include "storage/SettingsStore.h"

#include "engine/Log.h"
#include "storage/SaveFile.h"

#include "StorageFixture.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace purrfall {
namespace {

class SettingsStoreTest : public DataFolderTest {};

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndStayApartFromTheSaveFile) {
    {
        SettingsStore settings(folder);
        EXPECT_EQ(settings.GetString("language", "en"), "en");
        settings.SetString("language", "ja");
        settings.SetInt("Installed", 1);
        settings.SetFloat("Volume", 0.55f);
        settings.SetString("CurrentVersion", "0.1.0");
        // Deleted before the first flush, so the key must not turn up in the file at all.
        settings.DeleteKey("CurrentVersion");
        ASSERT_TRUE(settings.Flush());
        settings.SetInt("CloudSave", 1);  // not flushed: the store flushes it when it goes
    }
    SaveFile save(folder);
    save.WriteInt("CoinNumber", 200);

    SettingsStore settings(folder);
    EXPECT_EQ(settings.GetString("language", "en"), "ja");
    EXPECT_EQ(settings.GetInt("Installed", 0), 1);
    EXPECT_EQ(settings.GetFloat("Volume", 1.0f), 0.55f);
    EXPECT_EQ(settings.GetInt("CloudSave", 0), 1);
    EXPECT_FALSE(settings.HasKey("CurrentVersion"));
    EXPECT_FALSE(save.KeyExists("language")) << "settings never travel with the save file";
    // Searches the raw text as well, since KeyExists alone would miss the word somewhere other
    // than in a key of its own.
    EXPECT_EQ(save.ReadText().find("language"), std::string::npos);

    // Readers have no failure path: a key of another kind gives the fallback.
    EXPECT_EQ(settings.GetInt("language", 7), 7);
    EXPECT_EQ(settings.GetString("Installed", "none"), "none");
    // The stored int 1 is not converted to 1.0f; a different kind counts as no value, even between
    // numbers.
    EXPECT_EQ(settings.GetFloat("Installed", 2.5f), 2.5f);
}

TEST_F(SettingsStoreTest, DamagedFileGivesFallbacksAndIsWrittenAfresh) {
    Log::SetEcho(false);
    std::ofstream(folder / SettingsStore::FILE_NAME) << "{\"language\": {\"type\": \"string\", \"valu";
    {
        SettingsStore settings(folder);
        EXPECT_EQ(settings.GetString("language", "en"), "en");
        settings.SetString("language", "ko");
        EXPECT_TRUE(settings.Flush());
    }
    // A new store reads the file, which shows that the flush replaced the damaged text instead of
    // adding to it.
    EXPECT_EQ(SettingsStore(folder).GetString("language", "en"), "ko");
    Log::SetEcho(true);
}

// The store of a player with a history: a wrong-typed or flipped entry must cost that entry alone, never
// the sign-in token, the advert answer or the language.
class SettingsHealing : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        Log::SetEcho(false);
        SettingsStore settings(folder);
        settings.SetString("language", "ja");
        settings.SetInt("Installed", 1);
        settings.SetString("CurrentVersion", "0.1.0");
        settings.SetInt("CloudSave", 1);
        settings.SetInt("AdConsent", 2);
        settings.SetString("ServicesToken", "7f3a9c0e4b2d8f1a6c5e3b9d0a7f2c4e");
        settings.SetFloat("Volume", 0.75f);
        ASSERT_TRUE(settings.Flush());
        // Taken only after the flush has succeeded, so it is the sound text that the tests damage
        // and measure against.
        text = Slurp(folder / SettingsStore::FILE_NAME);
    }
    void TearDown() override {
        Log::SetEcho(true);
        SettingsStoreTest::TearDown();
    }
    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Each key's place in the text, its "key": {...} from the opening quote to the closing brace.
    std::pair<std::size_t, std::size_t> Span(const std::string& key) const {
        // Gives a half-open range. The quotes and colon make the search match a key and not a
        // value with the same text. The first closing brace ends the entry only because the stored
        // values are plain numbers and strings without braces; a nested object would cut the span
        // short.
        const std::size_t begin = text.find("\"" + key + "\":");
        return {begin, text.find('}', begin) + 1};
    }
    // Whether the key reads as the player stored it.
    static bool Kept(const SettingsStore& s, const std::string& key) {
        // Each fallback differs from the stored value, so an entry that was lost can't pass for
        // one that was kept.
        if (key == "language") return s.GetString(key, "") == "ja";
        if (key == "Installed") return s.GetInt(key, 0) == 1;
        if (key == "CurrentVersion") return s.GetString(key, "") == "0.1.0";
        if (key == "CloudSave") return s.GetInt(key, 0) == 1;
        if (key == "AdConsent") return s.GetInt(key, 0) == 2;
        if (key == "ServicesToken") return s.GetString(key, "") == "7f3a9c0e4b2d8f1a6c5e3b9d0a7f2c4e";
        // Reached for Volume, the one key without a test above. A key added to the list needs its
        // own line, or it would be checked as this float.
        return s.GetFloat(key, 0.0f) == 0.75f;
    }
    const std::vector<std::string> keys = {"language",  "Installed",     "CurrentVersion", "CloudSave",
                                           "AdConsent", "ServicesToken", "Volume"};
    std::string text;
};

TEST_F(SettingsHealing, AWrongTypedEntryCostsThatEntryAloneAndTheDamagedStoreIsKeptAside) {
    const auto [begin, end] = Span("Installed");
    std::string damaged = text;
    // The type still says int but the value is the string "1", so the text stays valid JSON and
    // only this entry breaks its own type.
    damaged.replace(begin, end - begin, "\"Installed\":{\"type\":\"int\",\"value\":\"1\"}");
    std::ofstream(folder / SettingsStore::FILE_NAME, std::ios::binary) << damaged;
    {
        SettingsStore settings(folder);
        EXPECT_EQ(settings.GetInt("Installed", 0), 0) << "the damaged entry reads as missing";
        for (const std::string& key : keys) {
            if (key == "Installed") continue;
            EXPECT_TRUE(Kept(settings, key)) << key;
        }
        EXPECT_EQ(settings.RejectedEntries().size(), 1u);
        settings.SetInt("Installed", 1);
        // This flush both moves the damaged file aside and writes the healed one, so the copy
        // found below must equal the damaged text byte for byte.
        ASSERT_TRUE(settings.Flush());
    }
    // The healed store replaces the damaged one, which stays aside for the owner alone.
    SettingsStore healed(folder);
    EXPECT_TRUE(healed.RejectedEntries().empty());
    for (const std::string& key : keys) EXPECT_TRUE(Kept(healed, key)) << key;
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("Settings.json.damaged-", 0) == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside.front()), damaged);
    // Masking with perms::all drops the set-id and sticky bits, leaving the nine access bits to
    // compare with read and write for the owner.
    EXPECT_EQ(std::filesystem::status(aside.front()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Every bit of the file flipped in turn, one at a time: every entry the flip does not land in reads as
// stored, whether or not the text is still JSON.
TEST_F(SettingsHealing, AFlippedBitAnywhereCostsAtMostTheEntryItLandsIn) {
    int flips = 0, notJson = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            // Starts from the sound text each time, so flips never add up.
            std::string flipped = text;
            // XOR with a single bit changes just that bit: for bit 0 the brace '{' (0x7B) becomes
            // 'z' (0x7A), which breaks the JSON.
            flipped[at] = char(flipped[at] ^ (1 << bit));
            std::ofstream(folder / SettingsStore::FILE_NAME, std::ios::binary | std::ios::trunc) << flipped;
            SettingsStore settings(folder);
            settings.KeepInMemory();
            ++flips;
            if (!nlohmann::json::accept(flipped)) ++notJson;
            for (const std::string& key : keys) {
                const auto [begin, end] = Span(key);
                // An entry is excused only when the flip falls inside its own span. The outer
                // braces and the commas between entries belong to no span, so a flip there must
                // cost nothing and all keys are checked.
                if (at >= begin && at < end) continue;
                EXPECT_TRUE(Kept(settings, key))
                    << key << " lost to bit " << bit << " of byte " << at << ": " << flipped;
            }
            // Stops at the first byte and bit that fail; otherwise one fault could repeat its
            // message for thousands of flips.
            if (HasFailure()) return;
        }
    // Guards the test itself: if nearly all flipped texts still parsed, the recovery from broken
    // JSON would hardly be exercised.
    EXPECT_GT(notJson, flips / 4) << "most flips of the punctuation break the JSON";
}

TEST_F(SettingsStoreTest, FullStorageKeepsTheValuesForTheNextFlush) {
    Log::SetEcho(false);
    FailingFileLayer layer;
    SettingsStore settings(folder, layer);
    settings.SetInt("CloudSave", 1);
    layer.FailNext(FailingFileLayer::Call::Write, ENOSPC);
    EXPECT_FALSE(settings.Flush());
    EXPECT_EQ(settings.GetInt("CloudSave", 0), 1);
    // A separate store sees only the file, which shows that the refused flush wrote nothing there.
    EXPECT_FALSE(SettingsStore(folder).HasKey("CloudSave"));
    // No setter runs between the two flushes, so the failed one must have left the change marked
    // as unwritten, or this call would have nothing to save.
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(SettingsStore(folder).GetInt("CloudSave", 0), 1);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace purrfall
