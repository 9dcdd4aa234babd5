// The key-value save file "SaveFile.es3" in the data folder: typed values (int, bool, float, string, int
// array, int grid) under case-sensitive keys, the whole file as text for the cloud, and one backup copy
// "SaveFile.es3.bac" beside it.
//
// Every write reaches storage before it returns and is all-or-nothing: the new file is written beside the
// old one, synced, renamed over it and the folder synced, so a crash at any instant leaves the old file or
// the new one, never a torn one. A write that fails leaves both the file and what reads return as before.
//
// Failures are exceptions: StorageFullError when the device storage is full, SaveFileError for everything
// else (a missing key, another kind, a file that cannot be parsed, any other refusal of storage).
//
// A file larger than MAX_BYTES, or one that is not a regular file (a device, a pipe), is damaged and is read
// no further than that. A file whose JSON holds some entries that are not sound (an unknown kind, a grid
// that is not rectangular) reads as the sound entries; the others read as missing and are named by
// RejectedEntries(), and such a file is not Sound(). A file this user may not open is not damaged:
// AccessDenied() tells it, and nothing here moves or writes over it.
//
// Kept in memory (KeepInMemory, for a save the game may not open or a data folder it may not write), the
// file is what memory holds: writes change only memory, the backup and the damaged copies stay as they
// are, and nothing on storage changes.
//
// The text form is JSON, one object of keys, each value with its kind: {"CoinNumber": {"type": "int",
// "value": 200}, ...}. Reads use the file as last parsed and parse it again only when it changed on storage.
// Single-threaded.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/FileLayer.h"
#include "storage/IntGrid.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFileError.h"
#include "storage/StorageFullError.h"

namespace purrfall {

class SaveDocument;
struct SaveFileCache;

class SaveFile {
public:
    static constexpr const char* FILE_NAME = "SaveFile.es3";
    static constexpr const char* BACKUP_SUFFIX = ".bac";
    // A file that could not be read is kept aside as "SaveFile.es3.damaged-<local time>", one name per
    // copy, the newest few kept (DamagedCopies()).
    // Larger save files are damaged: no save of this game comes near it.
    static constexpr std::size_t MAX_BYTES = 4 * 1024 * 1024;

    // The folder is created by the first write when it does not exist.
    explicit SaveFile(std::filesystem::path dataFolder, FileLayer& files = FileLayer::System());
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path BackupPath() const;

    bool FileExists() const;
    // The file exists and parses, perhaps with entries left out (RejectedEntries).
    bool FileReadable() const;
    // The file exists and every entry of it is sound.
    bool FileSound() const;
    // The entries of the file as last read that were left out, as "key: why".
    std::vector<std::string> RejectedEntries() const;
    // Why the file cannot be read at all (empty when it can, or there is none).
    std::string Damage() const;
    // The file exists but this user may not open it (permission denied): not damage.
    bool AccessDenied() const;
    // False when there is no file; throws SaveFileError when the file cannot be parsed.
    bool KeyExists(std::string_view key) const;

    // Throw SaveFileError when the key is missing, holds another kind, or the file cannot be parsed.
    int ReadInt(std::string_view key) const;
    bool ReadBool(std::string_view key) const;
    float ReadFloat(std::string_view key) const;
    std::string ReadString(std::string_view key) const;
    std::vector<int> ReadIntArray(std::string_view key) const;
    IntGrid ReadIntGrid(std::string_view key) const;

    // The fallback when the key is missing (or there is no file); otherwise as the reads above.
    int ReadIntOr(std::string_view key, int fallback) const;
    bool ReadBoolOr(std::string_view key, bool fallback) const;
    float ReadFloatOr(std::string_view key, float fallback) const;
    std::string ReadStringOr(std::string_view key, const std::string& fallback) const;
    std::vector<int> ReadIntArrayOr(std::string_view key, const std::vector<int>& fallback) const;
    IntGrid ReadIntGridOr(std::string_view key, const IntGrid& fallback) const;

    // Create or replace the key (with whatever kind it held), creating the file when needed. Over a file
    // that cannot be parsed, the damaged file is set aside (DamagedCopies) and a new file begins; over a
    // file this user may not open, SaveFileAccessError and nothing changes.
    // Floats that are not finite are kept as such.
    void WriteInt(std::string_view key, int value);
    void WriteBool(std::string_view key, bool value);
    void WriteFloat(std::string_view key, float value);
    void WriteString(std::string_view key, const std::string& value);
    void WriteIntArray(std::string_view key, const std::vector<int>& value);
    void WriteIntGrid(std::string_view key, const IntGrid& value);
    // All the batch's changes in one replacement of the file: after it returns every change is on storage;
    // when it throws (the same exceptions as the single writes) none is, and reads return what they did.
    // An empty batch writes nothing.
    void WriteBatch(const SaveBatch& batch);

    // The file's text exactly as stored; SaveFileError when there is no file.
    std::string ReadText() const;
    // Makes text the whole file, byte for byte. A text that is not a save file of this form is refused
    // with SaveFileError and the file stays as it was.
    void ReplaceText(std::string_view text);

    // Copies the save file over the backup. False, leaving any backup as it was, when there is no save
    // file or it is not Sound() (a damaged file never replaces a good backup).
    bool MakeBackup();
    // Copies a sound backup over the save file and keeps the backup, so it stays the fallback until a
    // sound save replaces it. False, changing nothing, when there is no backup or it is not sound.
    bool RestoreBackup();
    bool BackupExists() const;
    // Moves the save file aside under a name of its own; false when there is none (or it is kept in
    // memory). Only the newest few copies are kept.
    bool SetAsideDamaged();
    // The copies set aside as damaged, newest first.
    std::vector<std::filesystem::path> DamagedCopies() const;

    // From now on the file lives in memory only (see above), starting from what it reads now. A file that
    // is damaged or may not be opened stays unreadable until a write or RestoreBackup() (which then reads
    // a sound backup into memory) gives memory a file.
    void KeepInMemory();
    bool InMemory() const { return inMemory; }
    // Removes the temporary files of writers that died mid-write from the data folder (the game does this
    // once at start-up, holding the folder's lock).
    void RemoveAbandonedTemporaries() const;

private:
    template <class T>
    T Read(std::string_view key) const;
    template <class T>
    T ReadOr(std::string_view key, const T& fallback) const;
    template <class T>
    void Write(std::string_view key, const T& value);
    // Writes the document the change makes of the current one (a fresh one over a damaged file).
    template <class Change>
    void Update(Change&& change);
    // Parses the file again when it changed on storage since the last look.
    void Refresh() const;
    // The parsed file (empty when there is none); SaveFileError when it cannot be parsed.
    const SaveDocument& Current() const;

    std::filesystem::path path;
    FileLayer& files;
    // The file as last parsed, refreshed when the file on storage changes.
    std::unique_ptr<SaveFileCache> cache;
    bool inMemory = false;
};

}  // namespace purrfall
