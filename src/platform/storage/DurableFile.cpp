/*
 * Replaces, moves and reads small files. Write and Move go through the FileLayer and finish with a
 * rename and a folder sync, while the static Read and RemoveAbandonedTemporaries go to the system
 * directly. System errors are mostly reported through Fail, which takes the error number as an
 * argument because cleanup between the failure and the report may change errno.
 */
#include "DurableFile.h"

#include "storage/SaveFileError.h"
#include "storage/StorageFullError.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace purrfall {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    std::string message = "Storage: cannot " + what + " " + path.string() + ": " + std::strerror(error);
    if (error == ENOSPC || error == EDQUOT) throw StorageFullError(message);
    throw SaveFileError(message);
}

}  // namespace

DurableFile::DurableFile(FileLayer& files) : files(files) {}

void DurableFile::Write(const std::filesystem::path& target, std::string_view bytes, unsigned mode) const {
    std::filesystem::path folder = target.parent_path();
    std::error_code created;
    // Folders that already exist are no error here; an empty parent means the current folder and
    // needs no creating.
    if (!folder.empty()) std::filesystem::create_directories(folder, created);
    if (created) Fail("create the folder", folder, created.value());

    const std::filesystem::path temporary = TemporaryFor(target);
    int fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_t(mode));
    if (fd < 0) Fail("create", temporary, errno);
    // A temporary file left by a crash keeps its old mode through O_TRUNC: set it.
    if (mode != 0644) ::fchmod(fd, mode_t(mode));

    // Anything that goes wrong from here removes the temporary file; the target is untouched.
    auto abandon = [&](const char* what, int error, bool open) {
        if (open) files.Close(fd);
        files.Unlink(temporary.c_str());
        Fail(what, temporary, error);
    };
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // A write may take only part of the bytes: of 10000 with 4096 written, 5904 are left for the
    // next round.
    while (left > 0) {
        ssize_t written = files.Write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno and would repeat forever, so it counts as an I/O
        // error.
        if (written <= 0) abandon("write", written < 0 ? errno : EIO, true);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The bytes must be on the device before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (files.Fsync(fd) != 0) abandon("sync", errno, true);
    // The descriptor is not closed a second time after a failed close: its number may already
    // belong to another file.
    if (files.Close(fd) != 0) abandon("close", errno, false);
    if (files.Rename(temporary.c_str(), target.c_str()) != 0) abandon("replace the file with", errno, false);
    SyncFolder(folder);
}

std::filesystem::path DurableFile::TemporaryFor(const std::filesystem::path& target) {
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temporary = target;
    // Appended to the file name, not added as a path component, so the temporary file stays in the
    // target's folder, where a rename can replace the target. Process 4321 gets "a.tmp.4321.0",
    // then "a.tmp.4321.1".
    temporary += std::string(TEMPORARY_SUFFIX) + "." + std::to_string(::getpid()) + "." +
                 std::to_string(counter.fetch_add(1));
    return temporary;
}

void DurableFile::RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For "a.tmp.4321.0" rest becomes "4321.0" and digits "4321". Names without this shape, or
        // with a process id that is not a positive number, are left alone.
        const std::size_t at = name.find(std::string(TEMPORARY_SUFFIX) + ".");
        if (at == std::string::npos) continue;
        // name.tmp.PID.N: the writer's process id between the two dots.
        const std::string rest = name.substr(at + std::strlen(TEMPORARY_SUFFIX) + 1);
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos || dot == 0) continue;
        const std::string digits = rest.substr(0, dot);
        char* end = nullptr;
        const long pid = std::strtol(digits.c_str(), &end, 10);
        if (!end || *end != '\0' || pid <= 0) continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it is
        // gone; a refusal such as EPERM means it lives under another user, and its file stays.
        if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code removed;
            std::filesystem::remove(entry.path(), removed);
        }
    }
}

void DurableFile::Move(const std::filesystem::path& from, const std::filesystem::path& to) const {
    if (files.Rename(from.c_str(), to.c_str()) != 0) Fail("move", from, errno);
    // Only the destination's folder is synced, which covers both names when they share a folder,
    // as the damaged copies do.
    SyncFolder(to.parent_path());
}

// Makes a rename in the folder durable. In a web page the FileLayer's Fsync of a folder also
// starts the copy to IndexedDB, so this call matters there too.
void DurableFile::SyncFolder(const std::filesystem::path& folder) const {
    std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    int fd = files.Open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) Fail("open the folder", name, errno);
    if (files.Fsync(fd) != 0) {
        int error = errno;
        files.Close(fd);
        Fail("sync the folder", name, error);
    }
    files.Close(fd);
}

std::optional<std::string> DurableFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    // Not blocking: a pipe put where the file belongs must not hold the game at its open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Only a missing file gives nothing; other failures throw, so a caller cannot take an
        // unreadable file for an absent one.
        if (error == ENOENT) return std::nullopt;
        if (error == EACCES || error == EPERM)
            throw SaveFileAccessError("Storage: cannot open " + path.string() + ": " + std::strerror(error));
        Fail("open", path, error);
    }
    struct stat info;
    // Asks about the open descriptor, not the path, so the file checked is the one read below even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        Fail("look at", path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw SaveFileError("Storage: " + path.string() + " is not a regular file");
    }
    std::string content;
    char chunk[16384];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            ::close(fd);
            Fail("read", path, error);
        }
        if (got == 0) break;
        // The limit is checked after each chunk, so content may pass maxBytes by at most one chunk
        // before the throw; exactly maxBytes is accepted.
        content.append(chunk, static_cast<std::size_t>(got));
        // The size it had when looked at is no promise: the bytes read are what count.
        if (content.size() > maxBytes) {
            ::close(fd);
            throw SaveFileError("Storage: " + path.string() + " holds more than " + std::to_string(maxBytes) +
                                " bytes");
        }
    }
    ::close(fd);
    return content;
}

}  // namespace purrfall
