// The device's small settings store (language, install mark, version, cloud-save switch), kept in the data
// folder apart from the save file and never sent to the cloud. Int, float and string values under keys;
// writes stay in memory until Flush() (and the destructor flushes what is left). There is no failure path for
// readers: a missing key or a key of another kind gives the fallback.
//
// A damaged file heals entry by entry: every entry that still reads whole and sound is kept (even out of a
// text that is no JSON any more), only the damaged ones read as missing. The first flush keeps the
// damaged file aside under a name of its own ("Settings.json.damaged-<time>") before it writes the healed
// store over it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/FileLayer.h"

namespace purrfall {

class SaveDocument;

class SettingsStore {
public:
    static constexpr const char* FILE_NAME = "Settings.json";
    // A larger store is damaged and not read: a real one holds a few hundred bytes.
    static constexpr std::size_t MAX_BYTES = 256 * 1024;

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

    // From now on nothing is written to storage (a data folder the game may not write): the values live in
    // memory for this run and Flush() writes nothing.
    void KeepInMemory() { inMemory = true; }
    bool InMemory() const { return inMemory; }
    // The entries of the file as read that were left out, as "key: why".
    const std::vector<std::string>& RejectedEntries() const { return rejected; }

private:
    template <class T>
    T Get(std::string_view key, const T& fallback) const;
    template <class T>
    void Set(std::string_view key, const T& value);

    std::filesystem::path path;
    FileLayer& files;
    std::unique_ptr<SaveDocument> document;
    bool dirty = false;
    bool inMemory = false;
    std::vector<std::string> rejected;
    // What the file held when it was read damaged: set aside by the flush that heals it.
    std::optional<std::string> damagedText;
};

}  // namespace purrfall
