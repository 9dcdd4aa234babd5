#include "storage/SettingsStore.h"

#include "engine/Log.h"
#include "storage/SaveFile.h"

#include "StorageFixture.h"

#include <fstream>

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
    EXPECT_EQ(save.ReadText().find("language"), std::string::npos);

    // Readers have no failure path: a key of another kind gives the fallback.
    EXPECT_EQ(settings.GetInt("language", 7), 7);
    EXPECT_EQ(settings.GetString("Installed", "none"), "none");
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
    EXPECT_EQ(SettingsStore(folder).GetString("language", "en"), "ko");
    Log::SetEcho(true);
}

TEST_F(SettingsStoreTest, FullStorageKeepsTheValuesForTheNextFlush) {
    Log::SetEcho(false);
    FailingFileLayer layer;
    SettingsStore settings(folder, layer);
    settings.SetInt("CloudSave", 1);
    layer.FailNext(FailingFileLayer::Call::Write, ENOSPC);
    EXPECT_FALSE(settings.Flush());
    EXPECT_EQ(settings.GetInt("CloudSave", 0), 1);
    EXPECT_FALSE(SettingsStore(folder).HasKey("CloudSave"));
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(SettingsStore(folder).GetInt("CloudSave", 0), 1);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace purrfall
