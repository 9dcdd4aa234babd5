// Edits the save file "SaveFile.es3" of a data folder on disk, as a test does between runs or behind the
// game's back: set a key to a typed value, delete a key, or overwrite the whole file with text that is
// not a save file. Internal to the driver.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace purrfall {

class SaveFileEditor {
public:
    static constexpr const char* FILE_NAME = "SaveFile.es3";

    explicit SaveFileEditor(std::string dataDir);

    // kind is "int", "bool", "float" or "string" and value holds that kind. False with the reason on failure.
    bool Set(const std::string& key, const std::string& kind, const nlohmann::json& value, std::string& error) const;
    bool Delete(const std::string& key, std::string& error) const;
    bool WriteGarbage(std::string& error) const;

private:
    std::string dataDir;
};

}  // namespace purrfall
