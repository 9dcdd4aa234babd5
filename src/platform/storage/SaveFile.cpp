/*
 * Serves typed reads and writes of the key-value save from a parsed copy held in the cache. Keyed
 * reads pass through Refresh, which compares a stamp of the file with the cached one and parses
 * again when they differ; Current then hands out the document or throws the recorded damage.
 * Single writes and batches meet in Update, which changes a copy, stores it and only then puts it
 * in the cache. Once inMemory is set, Refresh no longer looks at storage and the cached document
 * is the save.
 */
#include "storage/SaveFile.h"

#include "engine/Log.h"

#include "DamagedCopies.h"
#include "DurableFile.h"
#include "SaveDocument.h"

#include <sys/stat.h>

#include <optional>
#include <variant>

namespace purrfall {

namespace {

// Which version of the file a parse saw: every write renames a new file into place, so the identity and
// time of the file tell whether it changed since.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // Nanoseconds count because two saves within one second can have the same size, as when a coin
    // count goes from 200 to 300.
    bool operator==(const FileStamp& other) const {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// A failed stat gives the default stamp, so two looks at a missing file compare equal and the
// second parses nothing.
FileStamp StampOf(const std::filesystem::path& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

}  // namespace

// After a Refresh from storage, an empty document comes with its reason in damage, and
// accessDenied marks a reason that was a refused open. A document can be present while rejected is
// not empty: it then lacks the rejected entries.
struct SaveFileCache {
    // A new cache starts with the same stamp a missing file has. This flag makes the first Refresh
    // go on regardless, so a missing file becomes an empty document rather than an unreadable one.
    bool stamped = false;
    FileStamp stamp;
    std::optional<SaveDocument> document;  // nothing: the file cannot be parsed
    std::string damage;
    bool accessDenied = false;
    std::vector<std::string> rejected;
};

// Reads nothing from storage yet. The layer is kept by reference and must outlive this object.
SaveFile::SaveFile(std::filesystem::path dataFolder, FileLayer& files)
    : path(std::move(dataFolder) / FILE_NAME), files(files), cache(std::make_unique<SaveFileCache>()) {}

// Defined here because unique_ptr can delete a SaveFileCache only where the type is complete, and
// the header merely declares it.
SaveFile::~SaveFile() = default;

std::filesystem::path SaveFile::BackupPath() const {
    std::filesystem::path backup = path;
    // += appends to the name without a separator, giving "SaveFile.es3.bac"; /= would name an
    // entry inside a folder.
    return backup += BACKUP_SUFFIX;
}

std::vector<std::filesystem::path> SaveFile::DamagedCopies() const {
    // Lookup of a name before :: ignores functions, so this reaches the helper and not the method
    // of the same name.
    return DamagedCopies::Of(path);
}

bool SaveFile::FileExists() const {
    return StampOf(path).exists;
}

bool SaveFile::FileReadable() const {
    Refresh();
    // A missing file has a document too, an empty one, so the stamp must be asked as well. In
    // memory the stamp plays no part.
    return (inMemory || cache->stamp.exists) && cache->document.has_value();
}

bool SaveFile::FileSound() const {
    return FileReadable() && cache->rejected.empty();
}

std::vector<std::string> SaveFile::RejectedEntries() const {
    Refresh();
    return cache->rejected;
}

std::string SaveFile::Damage() const {
    Refresh();
    return cache->damage;
}

bool SaveFile::AccessDenied() const {
    Refresh();
    return cache->accessDenied;
}

bool SaveFile::KeyExists(std::string_view key) const {
    return Current().Contains(key);
}

void SaveFile::Refresh() const {
    if (inMemory) return;
    // The stamp is taken before the file is read: if the file is replaced in between, the cache
    // keeps the older stamp and the next call parses again.
    FileStamp now = StampOf(path);
    if (cache->stamped && now == cache->stamp) return;
    cache->stamp = now;
    cache->stamped = true;
    cache->damage.clear();
    cache->accessDenied = false;
    cache->rejected.clear();
    // Exactly 4194304 bytes still passes; 4194305 is refused before any of it is read.
    if (now.exists && static_cast<std::size_t>(now.size) > MAX_BYTES) {
        cache->document.reset();
        cache->damage = "The save file " + path.string() + " is larger than " + std::to_string(MAX_BYTES) +
                        " bytes (" + std::to_string(now.size) + ")";
        Log::Error(cache->damage);
        return;
    }
    std::optional<std::string> text;
    try {
        text = now.exists ? DurableFile::Read(path, MAX_BYTES) : std::nullopt;
    } catch (const SaveFileAccessError& e) {
        // This handler must stay ahead of the one for SaveFileError, its base class. That one
        // would leave accessDenied false, and Update would then move the file aside as damaged.
        cache->document.reset();
        cache->accessDenied = true;
        cache->damage = e.what();
        Log::Error(cache->damage);
        return;
    } catch (const SaveFileError& e) {
        cache->document.reset();
        cache->damage = e.what();
        Log::Error(cache->damage);
        return;
    }
    if (!text) {
        cache->document = SaveDocument();
        return;
    }
    std::string why;
    cache->document = SaveDocument::Salvage(*text, why, cache->rejected);
    if (!cache->document) {
        cache->damage = "The save file " + path.string() + " cannot be parsed: " + why;
        Log::Error(cache->damage);
    }
}

void SaveFile::KeepInMemory() {
    if (inMemory) return;
    // The last look at storage has to come before the flag is set, since Refresh returns at once
    // afterwards.
    Refresh();
    inMemory = true;
    Log::Info("The save is kept in memory for this run: nothing is written to " + path.string());
}

// The reference points into the cache, so it holds only until a refresh or a write replaces the
// document.
const SaveDocument& SaveFile::Current() const {
    Refresh();
    if (!cache->document) throw SaveFileError(cache->damage);
    return *cache->document;
}

template <class T>
T SaveFile::Read(std::string_view key) const {
    const SaveDocument& document = Current();
    T value{};
    switch (document.Get(key, value)) {
        case SaveDocument::Lookup::Found:
            return value;
        case SaveDocument::Lookup::Missing:
            throw SaveFileError("The save file has no key \"" + std::string(key) + "\"");
        case SaveDocument::Lookup::OtherKind:
            break;
    }
    throw SaveFileError("The save file's key \"" + std::string(key) + "\" holds " + document.KindOf(key) +
                        ", not the kind asked for");
}

template <class T>
T SaveFile::ReadOr(std::string_view key, const T& fallback) const {
    // The fallback covers a missing key only: a key that holds another kind still goes to Read,
    // which throws.
    return Current().Contains(key) ? Read<T>(key) : fallback;
}

template <class Change>
void SaveFile::Update(Change&& change) {
    Refresh();
    // In memory a refused open no longer matters, because the write below never reaches the file.
    if (cache->accessDenied && !inMemory) throw SaveFileAccessError(cache->damage);
    bool damaged = !cache->document;
    // The write goes to a copy, so a refused write leaves memory as it leaves the file.
    SaveDocument updated = damaged ? SaveDocument() : *cache->document;
    change(updated);
    std::string text = updated.Dump();
    if (inMemory) {
        cache->document = std::move(updated);
        cache->damage.clear();
        return;
    }
    DurableFile durable(files);
    // The move comes before the write, which would otherwise rename the new file over the damaged
    // one and lose it. The stamp is asked because there may be no file to move.
    if (damaged && cache->stamp.exists) {
        const std::filesystem::path aside = DamagedCopies::MoveAside(durable, path);
        Log::Error("The save file could not be read and starts afresh; the damaged file is kept as " +
                   aside.string());
    }
    durable.Write(path, text);
    cache->document = std::move(updated);
    cache->rejected.clear();
    cache->damage.clear();
    // Taking the new file's stamp here keeps the next Refresh from parsing what was just written.
    cache->stamp = StampOf(path);
}

template <class T>
void SaveFile::Write(std::string_view key, const T& value) {
    Update([&](SaveDocument& document) { document.Set(key, value); });
}

void SaveFile::WriteBatch(const SaveBatch& batch) {
    if (batch.Empty()) return;
    Update([&](SaveDocument& document) {
        // Changes apply in the order they were added, so setting "CoinNumber" to 100 and then to
        // 200 stores 200. All of them go into one document, which Update writes once.
        for (const SaveBatch::Change& change : batch.Changes())
            std::visit([&](const auto& value) { document.Set(change.key, value); }, change.value);
    });
}

int SaveFile::ReadInt(std::string_view key) const {
    return Read<int>(key);
}
bool SaveFile::ReadBool(std::string_view key) const {
    return Read<bool>(key);
}
float SaveFile::ReadFloat(std::string_view key) const {
    return Read<float>(key);
}
std::string SaveFile::ReadString(std::string_view key) const {
    return Read<std::string>(key);
}
std::vector<int> SaveFile::ReadIntArray(std::string_view key) const {
    return Read<std::vector<int>>(key);
}
IntGrid SaveFile::ReadIntGrid(std::string_view key) const {
    return Read<IntGrid>(key);
}

int SaveFile::ReadIntOr(std::string_view key, int fallback) const {
    return ReadOr(key, fallback);
}
bool SaveFile::ReadBoolOr(std::string_view key, bool fallback) const {
    return ReadOr(key, fallback);
}
float SaveFile::ReadFloatOr(std::string_view key, float fallback) const {
    return ReadOr(key, fallback);
}
std::string SaveFile::ReadStringOr(std::string_view key, const std::string& fallback) const {
    return ReadOr(key, fallback);
}
std::vector<int> SaveFile::ReadIntArrayOr(std::string_view key, const std::vector<int>& fallback) const {
    return ReadOr(key, fallback);
}
IntGrid SaveFile::ReadIntGridOr(std::string_view key, const IntGrid& fallback) const {
    return ReadOr(key, fallback);
}

void SaveFile::WriteInt(std::string_view key, int value) {
    Write(key, value);
}
void SaveFile::WriteBool(std::string_view key, bool value) {
    Write(key, value);
}
void SaveFile::WriteFloat(std::string_view key, float value) {
    Write(key, value);
}
void SaveFile::WriteString(std::string_view key, const std::string& value) {
    Write(key, value);
}
void SaveFile::WriteIntArray(std::string_view key, const std::vector<int>& value) {
    Write(key, value);
}
void SaveFile::WriteIntGrid(std::string_view key, const IntGrid& value) {
    Write(key, value);
}

std::string SaveFile::ReadText() const {
    if (inMemory) return Current().Dump();
    // Goes round the cache and the parser, so the text of a file that cannot be parsed is still
    // returned.
    std::optional<std::string> text = DurableFile::Read(path, MAX_BYTES);
    if (!text) throw SaveFileError("There is no save file " + path.string());
    return *text;
}

void SaveFile::ReplaceText(std::string_view text) {
    if (text.size() > MAX_BYTES)
        throw SaveFileError("Refused to replace the save file with a text of " + std::to_string(text.size()) +
                            " bytes");
    std::string why;
    // Parsing comes before the write, so a refused text leaves both the file and the cache
    // untouched.
    std::optional<SaveDocument> parsed = SaveDocument::Parse(text, why);
    if (!parsed) throw SaveFileError("Refused to replace the save file with a text that is " + why);
    // Writes the given text and not a Dump of the parsed document, which need not have the same
    // bytes.
    if (!inMemory) DurableFile(files).Write(path, text);
    cache->damage.clear();
    cache->document = std::move(parsed);
    cache->rejected.clear();
    cache->damage.clear();
    cache->stamp = StampOf(path);
    // No Refresh ran in this method, so on an object that has read nothing yet the flag is still
    // false and the next read would parse the file again.
    cache->stamped = true;
}

bool SaveFile::MakeBackup() {
    if (inMemory) return false;
    Refresh();
    if (!cache->stamp.exists) return false;
    // A salvaged document lacks its rejected entries, and the existing backup may still hold them.
    if (!cache->document || !cache->rejected.empty()) {
        Log::Error("No backup made: the save file is damaged" +
                   (cache->damage.empty() ? std::string() : " (" + cache->damage + ")"));
        return false;
    }
    DurableFile(files).Write(BackupPath(), cache->document->Dump());
    return true;
}

bool SaveFile::RestoreBackup() {
    const std::filesystem::path backup = BackupPath();
    const FileStamp stamp = StampOf(backup);
    if (!stamp.exists) return false;
    if (static_cast<std::size_t>(stamp.size) > MAX_BYTES) {
        Log::Error("The backup " + backup.string() + " is too large to restore");
        return false;
    }
    std::optional<std::string> text;
    try {
        text = DurableFile::Read(backup, MAX_BYTES);
    } catch (const SaveFileError& e) {
        Log::Error(std::string("The backup cannot be read: ") + e.what());
        return false;
    }
    std::string why;
    std::optional<SaveDocument> parsed = text ? SaveDocument::Parse(*text, why) : std::nullopt;
    if (!parsed) {
        Log::Error("The backup " + backup.string() + " cannot be parsed: " + why);
        return false;
    }
    // In memory the backup becomes the cached document directly; the save file on storage stays as
    // it is.
    if (inMemory) {
        cache->document = std::move(parsed);
        cache->rejected.clear();
        cache->damage.clear();
        return true;
    }
    DurableFile(files).Write(path, *text);
    // Dropping the stamp makes the next Refresh parse the restored file and reset damage,
    // accessDenied and rejected along the way.
    cache->stamped = false;
    return true;
}

bool SaveFile::SetAsideDamaged() {
    // Only existence is checked, not damage: the caller decides that the file should go.
    if (inMemory || !StampOf(path).exists) return false;
    const std::filesystem::path aside = DamagedCopies::MoveAside(DurableFile(files), path);
    Log::Error("The damaged save file is kept as " + aside.string());
    // The next Refresh then finds no file and starts from an empty document.
    cache->stamped = false;
    return true;
}

void SaveFile::RemoveAbandonedTemporaries() const {
    DurableFile::RemoveAbandonedTemporaries(path.parent_path());
}

bool SaveFile::BackupExists() const {
    return StampOf(BackupPath()).exists;
}

}  // namespace purrfall
