/*
 * Holds an exclusive flock on a file in the data folder for the lifetime of the object, so that a
 * second holder is refused at once instead of waiting.
 */
#include "storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace purrfall {

DataFolderBusyError::DataFolderBusyError(const std::string& message) : std::runtime_error(message) {}

DataFolderLock::DataFolderLock(const std::filesystem::path& dataFolder) {
    const std::filesystem::path path = dataFolder / FILE_NAME;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder that can be read but not written needs no lock file: fd stays negative and readOnly
    // tells the difference.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) &&
        ::access(dataFolder.c_str(), R_OK | X_OK) == 0) {
        readOnly = true;
        return;
    }
    if (fd < 0)
        throw DataFolderBusyError("cannot lock the data folder " + dataFolder.string() + ": " +
                                  std::strerror(errno));
    // flock belongs to this open file: a second open, even in this process, is refused.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved before close, which may change errno. The destructor does not run after a throwing
        // constructor, so fd is closed here.
        const int error = errno;
        ::close(fd);
        fd = -1;
        if (error == EWOULDBLOCK)
            throw DataFolderBusyError("another copy of Purrfall is already running on the data folder " +
                                      dataFolder.string());
        throw DataFolderBusyError("cannot lock the data folder " + dataFolder.string() + ": " +
                                  std::strerror(error));
    }
}

// Closing the descriptor releases the lock.
DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace purrfall
