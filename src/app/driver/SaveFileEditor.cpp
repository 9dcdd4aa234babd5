/*
 * Overwrites the save file in the data folder with text that cannot be read as one; the edits by
 * key answer false with a reason and leave the disk alone.
 */
#include "driver/SaveFileEditor.h"

#include <filesystem>
#include <fstream>

namespace purrfall {

namespace {
// Not JSON, not anything a save file could be, and not empty.
constexpr const char* GARBAGE = "\x01\x02 this is not a save file {{{ ]]] \xff\xfe\n";
}  // namespace

SaveFileEditor::SaveFileEditor(std::string dir) : dataDir(std::move(dir)) {}

bool SaveFileEditor::Set(const std::string&, const std::string&, const nlohmann::json&, std::string& error) const {
    error = "the save file cannot be edited in this build";
    return false;
}

bool SaveFileEditor::Delete(const std::string&, std::string& error) const {
    error = "the save file cannot be edited in this build";
    return false;
}

bool SaveFileEditor::WriteGarbage(std::string& error) const {
    const std::filesystem::path path = std::filesystem::path(dataDir) / FILE_NAME;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << GARBAGE;
    // Closing flushes, so testing the stream afterwards catches a failed open, write or flush
    // alike.
    file.close();
    if (file) return true;
    error = "cannot write " + path.string();
    return false;
}

}  // namespace purrfall
