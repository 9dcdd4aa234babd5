// The files of a data folder as a test sees them on disk: the save file "SaveFile.es3", edited behind the
// game's back (set a typed key, delete a key, spoil the whole file), and the save file and the settings
// store read as plain {key: value} objects for the state's "savefile" and "settings" sections.
// Internal to the driver; works with or without a running app.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace purrfall {

class DataFolderFiles {
public:
    explicit DataFolderFiles(std::string dataDir);

    // kind is "int", "bool", "float" or "string" and value holds that kind. False with the reason on failure.
    bool SetSaveKey(const std::string& key, const std::string& kind, const nlohmann::json& value,
                    std::string& error) const;
    // Deleting a key that is not there (or from a folder without a save file) is no error.
    bool DeleteSaveKey(const std::string& key, std::string& error) const;
    // Overwrites the save file with text that is not a save file.
    bool SpoilSaveFile(std::string& error) const;

    // {key: value, ...}; {} without a file; {"error": why} for a file that cannot be read.
    nlohmann::json SaveFileState() const;
    nlohmann::json SettingsState() const;

private:
    std::string dataDir;
};

}  // namespace purrfall
