// The claim of one running game on its data folder: an exclusive lock on the file "Purrfall.lock" in it,
// held while this object lives and released by the system when the process ends, however it ends. A
// second copy of the game on the same folder cannot take it and must not start; a run on another folder
// (a headless run with its own) is unaffected.
//
// A folder the game may read but not write (another user's folder, a read-only mount) takes no lock: the
// game plays from what it reads there and writes nothing, so it keeps out of any other copy's way.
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

    // Takes the lock or throws DataFolderBusyError, with a one-line message saying why; on a folder that
    // may not be written, takes nothing and says so by ReadOnly().
    explicit DataFolderLock(const std::filesystem::path& dataFolder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // The folder may not be written: nothing may be written in it in this run.
    bool ReadOnly() const { return readOnly; }

private:
    int fd = -1;
    bool readOnly = false;
};

}  // namespace purrfall
