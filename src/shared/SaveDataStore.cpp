/*
 * Turns failures of the save file into log lines and return values, so that game code can save and
 * load without handling storage exceptions. Writes pass through Guard, which also shows a notice
 * on the calling thread before the write returns; reads and the backup catch errors themselves and
 * only log. Open must come first: a write before it lets std::logic_error out of Guard, while a
 * read before it quietly gives the fallback.
 */
#include "shared/SaveDataStore.h"

#include <stdexcept>

#include "engine/Log.h"

namespace purrfall {

SaveDataStore::SaveDataStore(Engine&) {}
SaveDataStore::~SaveDataStore() = default;

// Opening again destroys the earlier stores, so a reference obtained from File() or Settings()
// must not be kept across a second call.
void SaveDataStore::Open(const std::filesystem::path& dataFolder, FileLayer& files, bool folderReadOnly) {
    readOnly = folderReadOnly;
    file = std::make_unique<SaveFile>(dataFolder, files);
    settings = std::make_unique<SettingsStore>(dataFolder, files);
    if (readOnly) {
        file->KeepInMemory();
        settings->KeepInMemory();
    }
}

SaveFile& SaveDataStore::File() {
    if (!file) throw std::logic_error("the save data store is not open");
    return *file;
}

SettingsStore& SaveDataStore::Settings() {
    if (!settings) throw std::logic_error("the save data store is not open");
    return *settings;
}

void SaveDataStore::SetStorageFullHandler(std::function<void()> handler) {
    storageFull = std::move(handler);
}

// Does nothing when no handler is set; for a write through Guard, the log line is then the only
// trace.
void SaveDataStore::ReportStorageFull() {
    if (storageFull) storageFull();
}

void SaveDataStore::SetWriteFailedHandler(std::function<void()> handler) {
    writeFailed = std::move(handler);
}

void SaveDataStore::ReportWriteFailed() {
    if (writeFailed)
        writeFailed();
    else
        ReportStorageFull();
}

// The template can be defined here because it is private and its callers are all in this file. The
// key serves only the log text; the callable does the writing. File() is called inside the try,
// but its std::logic_error matches neither catch and reaches the caller.
template <class F>
bool SaveDataStore::Guard(const std::string& key, F&& write) {
    try {
        write(File());
        return true;
    } catch (const StorageFullError& e) {
        Log::Error("Storage full while saving " + key + ": " + e.what());
        ReportStorageFull();
        return false;
    } catch (const SaveFileError& e) {
        Log::Error("Saving " + key + " failed: " + e.what());
        ReportWriteFailed();
        return false;
    }
}

bool SaveDataStore::WriteInt(const std::string& key, int value) {
    return Guard(key, [&](SaveFile& f) { f.WriteInt(key, value); });
}
bool SaveDataStore::WriteBool(const std::string& key, bool value) {
    return Guard(key, [&](SaveFile& f) { f.WriteBool(key, value); });
}
bool SaveDataStore::WriteFloat(const std::string& key, float value) {
    return Guard(key, [&](SaveFile& f) { f.WriteFloat(key, value); });
}
bool SaveDataStore::WriteString(const std::string& key, const std::string& value) {
    return Guard(key, [&](SaveFile& f) { f.WriteString(key, value); });
}
bool SaveDataStore::WriteIntArray(const std::string& key, const std::vector<int>& value) {
    return Guard(key, [&](SaveFile& f) { f.WriteIntArray(key, value); });
}
bool SaveDataStore::WriteIntGrid(const std::string& key, const IntGrid& value) {
    return Guard(key, [&](SaveFile& f) { f.WriteIntGrid(key, value); });
}

// The whole batch is one guarded call, so a failure gives one notice however many keys it holds.
bool SaveDataStore::WriteBatch(const SaveBatch& batch) {
    return Guard(batch.Keys(), [&](SaveFile& f) { f.WriteBatch(batch); });
}

// False can also mean that the store is not open or the file is unreadable, so it does not prove
// that the key was never saved.
bool SaveDataStore::HasKey(const std::string& key) const {
    try {
        return file && file->KeyExists(key);
    } catch (const SaveFileError& e) {
        Log::Error(std::string("The save file cannot be read: ") + e.what());
        return false;
    }
}

int SaveDataStore::ReadInt(const std::string& key, int fallback) const {
    try {
        return file ? file->ReadIntOr(key, fallback) : fallback;
    } catch (const SaveFileError& e) {
        Log::Error("Reading " + key + " failed: " + e.what());
        return fallback;
    }
}

bool SaveDataStore::ReadBool(const std::string& key, bool fallback) const {
    try {
        return file ? file->ReadBoolOr(key, fallback) : fallback;
    } catch (const SaveFileError& e) {
        Log::Error("Reading " + key + " failed: " + e.what());
        return fallback;
    }
}

// loadedClean starts out true, so a damaged load must be reported through SetLoadedClean(false)
// before the first backup. A failed backup shows the player no notice.
bool SaveDataStore::Backup() {
    try {
        if (!loadedClean) {
            Log::Info("No backup made: the save did not load cleanly in this run");
            return false;
        }
        if (file && file->MakeBackup()) return true;
    } catch (const SaveFileError& e) {
        Log::Error(std::string("Backing up the save file failed: ") + e.what());
    }
    return false;
}

}  // namespace purrfall
