/*
 * Edits and reads the save file and reads the settings file directly in the data folder, holding
 * nothing but the folder's path between calls. Key edits go through a short-lived SaveFile, while
 * spoiling writes raw bytes past it. Edits report failure by a false result with a reason, and
 * both readers pass their text through Values to get plain keys.
 */
#include "driver/DataFolderFiles.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/SaveFile.h"
#include "storage/SettingsStore.h"

namespace purrfall {

namespace {
// Not JSON, nothing a save file could be, and not empty.
constexpr const char* GARBAGE = "\x01\x02 this is not a save file {{{ ]]] \xff\xfe\n";

// The stored form {"Key": {"type": kind, "value": v}} as {"Key": v}.
nlohmann::json Values(const std::string& text) {
    // With exceptions turned off, bad text parses to a discarded value, which is no object and so
    // ends in the error result below.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_object()) return {{"error", "the file is not a key-value file"}};
    nlohmann::json values = nlohmann::json::object();
    // An entry without a "value" member is passed on as it stands, so unusual content still shows
    // up in the state.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        values[it.key()] =
            it.value().is_object() && it.value().contains("value") ? it.value()["value"] : it.value();
    return values;
}
}  // namespace

DataFolderFiles::DataFolderFiles(std::string dir) : dataDir(std::move(dir)) {}

bool DataFolderFiles::SetSaveKey(const std::string& key, const std::string& kind, const nlohmann::json& value,
                                 std::string& error) const {
    // A value that does not fit its kind, such as the string "12" for "int", makes get throw, and
    // that too comes back as false with a reason.
    try {
        SaveFile file(dataDir);
        if (kind == "int")
            file.WriteInt(key, value.get<int>());
        else if (kind == "bool")
            file.WriteBool(key, value.get<bool>());
        else if (kind == "float")
            file.WriteFloat(key, value.get<float>());
        else
            file.WriteString(key, value.get<std::string>());
        return true;
    } catch (const std::exception& e) {
        error = std::string("cannot write the save file: ") + e.what();
        return false;
    }
}

bool DataFolderFiles::DeleteSaveKey(const std::string& key, std::string& error) const {
    try {
        SaveFile file(dataDir);
        if (!file.FileExists() || !file.KeyExists(key)) return true;
        // The save file has no delete of its own: the whole text without the key replaces it.
        nlohmann::json stored = nlohmann::json::parse(file.ReadText());
        // Parsing comes before any write, so a file that is not JSON throws there and keeps its
        // text.
        stored.erase(key);
        file.ReplaceText(stored.dump());
        return true;
    } catch (const std::exception& e) {
        error = std::string("cannot delete from the save file: ") + e.what();
        return false;
    }
}

bool DataFolderFiles::SpoilSaveFile(std::string& error) const {
    const std::filesystem::path path = std::filesystem::path(dataDir) / SaveFile::FILE_NAME;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << GARBAGE;
    // Closing flushes the buffer, so the stream is tested only afterwards; a failed open, write or
    // flush all show up in that one test.
    file.close();
    if (file) return true;
    error = "cannot write " + path.string();
    return false;
}

nlohmann::json DataFolderFiles::SaveFileState() const {
    try {
        SaveFile file(dataDir);
        if (!file.FileExists()) return nlohmann::json::object();
        return Values(file.ReadText());
    } catch (const std::exception& e) {
        return {{"error", e.what()}};
    }
}

nlohmann::json DataFolderFiles::SettingsState() const {
    const std::filesystem::path path = std::filesystem::path(dataDir) / SettingsStore::FILE_NAME;
    if (!std::filesystem::exists(path)) return nlohmann::json::object();
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened, or is empty, leaves the text empty, and Values turns that into
    // its error object.
    text << file.rdbuf();
    return Values(text.str());
}

}  // namespace purrfall
