// The game's two stores on the device: the save file "SaveFile.es3" and the settings store, both in the
// run's data folder, with the write rule every writer follows: a write that fails shows a notice (the
// storage-full notice when the storage is full, the write-failed notice for any other refusal: read-only,
// permission, I/O error) and the game goes on (the field keeps its new value). No write failure reaches
// the caller as an exception.
//
// One per engine: SaveDataStore::Of(engine). The app opens it on the data folder before the scene loads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "storage/FileLayer.h"
#include "storage/IntGrid.h"
#include "storage/SaveFile.h"
#include "storage/SettingsStore.h"

namespace purrfall {

class SaveDataStore {
public:
    explicit SaveDataStore(Engine& engine);
    ~SaveDataStore();
    static SaveDataStore& Of(Engine& engine) { return engine.Service<SaveDataStore>(); }

    // readOnly: the data folder may not be written; both stores live in memory for this run.
    void Open(const std::filesystem::path& dataFolder, FileLayer& files = FileLayer::System(),
              bool readOnly = false);
    bool ReadOnly() const { return readOnly; }
    bool IsOpen() const { return file != nullptr; }
    // Both throw std::logic_error before Open.
    SaveFile& File();
    SettingsStore& Settings();

    // What a full storage shows (the game's notice); called once per refused write.
    void SetStorageFullHandler(std::function<void()> handler);
    void ReportStorageFull();
    // What any other failed write shows; without one, the storage-full handler stands in.
    void SetWriteFailedHandler(std::function<void()> handler);
    void ReportWriteFailed();

    // The write rule: true when written, false when the write failed (the notice is shown).
    bool WriteInt(const std::string& key, int value);
    bool WriteBool(const std::string& key, bool value);
    bool WriteFloat(const std::string& key, float value);
    bool WriteString(const std::string& key, const std::string& value);
    bool WriteIntArray(const std::string& key, const std::vector<int>& value);
    bool WriteIntGrid(const std::string& key, const IntGrid& value);
    // The write rule for several keys as one unit: all of them are written or none is.
    bool WriteBatch(const SaveBatch& batch);

    // Reads for the settings kept in the save file: a missing key, or a file that cannot be read at all,
    // gives the fallback (logged), so a damaged file never silences the game.
    bool HasKey(const std::string& key) const;
    int ReadInt(const std::string& key, int fallback) const;
    bool ReadBool(const std::string& key, bool fallback) const;

    // Whether the save loaded at start-up without damage. Only such a save is ever copied to the backup,
    // so a good backup is never replaced by a damaged or healed file.
    void SetLoadedClean(bool clean) { loadedClean = clean; }
    bool LoadedClean() const { return loadedClean; }

    // Copies the save file over its backup; false (logged) when the load was not clean or there is
    // nothing sound to copy.
    bool Backup();

private:
    template <class F>
    bool Guard(const std::string& key, F&& write);

    std::unique_ptr<SaveFile> file;
    std::unique_ptr<SettingsStore> settings;
    std::function<void()> storageFull;
    std::function<void()> writeFailed;
    bool loadedClean = true;
    bool readOnly = false;
};

}  // namespace purrfall
