// The claim of one running game on its data folder: an exclusive lock on the file "Purrfall.lock" in it,
// held while this object lives and released by the system when the process ends, however it ends. A
// second copy of the game on the same folder cannot take it and must not start; a run on another folder
// (a headless run with its own) is unaffected.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace purrfall {

// Another process holds the data folder (or the lock file cannot be made there).
class DataFolderBusyError : public std::runtime_error {
public:
    explicit DataFolderBusyError(const std::string& message);
};

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "Purrfall.lock";

    // Takes the lock or throws DataFolderBusyError, with a one-line message saying why.
    explicit DataFolderLock(const std::filesystem::path& dataFolder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd = -1;
};

}  // namespace purrfall
