/*
 * Loads the settings once at construction, answers reads from the document in memory and writes it
 * back in Flush. Setters and DeleteKey only change the document and mark it dirty. Damage found
 * while loading is remembered as the original text, which makes Flush write even when no setting
 * changed.
 */
#include "storage/SettingsStore.h"

#include "engine/Log.h"
#include "storage/SaveFileError.h"

#include "DamagedCopies.h"
#include "DurableFile.h"
#include "SaveDocument.h"

namespace purrfall {

SettingsStore::SettingsStore(std::filesystem::path dataFolder, FileLayer& files)
    : path(std::move(dataFolder) / FILE_NAME), files(files), document(std::make_unique<SaveDocument>()) {
    std::optional<std::string> text;
    try {
        text = DurableFile::Read(path, MAX_BYTES);
    } catch (const SaveFileError& e) {
        // A failed read leaves the document empty, so getters return their fallbacks, and nothing
        // is marked for writing.
        Log::Error(std::string("Settings: ") + e.what() + "; starting from defaults");
        return;
    }
    if (!text) return;
    *document = SaveDocument::Recover(*text, rejected);
    if (rejected.empty()) return;
    for (const std::string& entry : rejected)
        Log::Error("Settings: " + path.string() + ": " + entry + "; left out");
    // Kept only when entries were left out; its presence tells Flush that there is a damaged file
    // to preserve and heal.
    damagedText = std::move(text);
}

SettingsStore::~SettingsStore() {
    try {
        Flush();
    } catch (...) {
        // Leaving the game must not fail over a setting; Flush has logged what it could.
    }
}

template <class T>
T SettingsStore::Get(std::string_view key, const T& fallback) const {
    // Unlike SaveFile, a key of another kind is treated here just like a missing one.
    T value{};
    return document->Get(key, value) == SaveDocument::Lookup::Found ? value : fallback;
}

template <class T>
void SettingsStore::Set(std::string_view key, const T& value) {
    document->Set(key, value);
    dirty = true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return document->Contains(key);
}
int SettingsStore::GetInt(std::string_view key, int fallback) const {
    return Get(key, fallback);
}
float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    return Get(key, fallback);
}
std::string SettingsStore::GetString(std::string_view key, const std::string& fallback) const {
    return Get(key, fallback);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void SettingsStore::SetString(std::string_view key, const std::string& value) {
    Set(key, value);
}

void SettingsStore::DeleteKey(std::string_view key) {
    // Deleting an absent key leaves dirty alone, so it causes no write at the next flush.
    if (!document->Contains(key)) return;
    document->Erase(key);
    dirty = true;
}

bool SettingsStore::Flush() {
    if (inMemory || (!dirty && !damagedText)) return true;
    try {
        // Owner only: the store keeps the game services' sign-in token (its damaged copies too).
        const DurableFile durable(files);
        // The copy must come first, because the write below replaces the damaged file.
        if (damagedText) {
            const std::filesystem::path aside = DamagedCopies::CopyAside(durable, path, *damagedText, 0600);
            Log::Error("Settings: the damaged store is kept as " + aside.string());
            // Cleared as soon as the copy exists, so if the write below fails, a later flush does
            // not make a second copy.
            damagedText.reset();
        }
        durable.Write(path, document->Dump(), 0600);
        // Reached only when Write returned; a throw leaves dirty as it was.
        dirty = false;
        return true;
    } catch (const SaveFileError& e) {
        Log::Error(std::string("Settings: not saved: ") + e.what());
        return false;
    }
}

}  // namespace purrfall
