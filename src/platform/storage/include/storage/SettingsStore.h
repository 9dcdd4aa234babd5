// The device's small settings store (language, install mark, version, cloud-save switch), kept in the data
// folder apart from the save file and never sent to the cloud. Int, float and string values under keys;
// writes stay in memory until Flush() (and the destructor flushes what is left). There is no failure path for
// readers: a missing key, a key of another kind or a damaged file gives the fallback.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "storage/FileLayer.h"

namespace purrfall {

class SaveDocument;

class SettingsStore {
public:
    static constexpr const char* FILE_NAME = "Settings.json";

    explicit SettingsStore(std::filesystem::path dataFolder, FileLayer& files = FileLayer::System());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& Path() const { return path; }

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, const std::string& fallback) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, const std::string& value);
    void DeleteKey(std::string_view key);

    // Writes the store durably when it changed since the last flush. False, logged, when storage refused
    // (full or otherwise); the values stay in memory and the next flush tries again.
    bool Flush();

private:
    template <class T>
    T Get(std::string_view key, const T& fallback) const;
    template <class T>
    void Set(std::string_view key, const T& value);

    std::filesystem::path path;
    FileLayer& files;
    std::unique_ptr<SaveDocument> document;
    bool dirty = false;
};

}  // namespace purrfall
