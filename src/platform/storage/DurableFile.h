// Internal: all-or-nothing replacement of a small file. The bytes go to a temporary file beside the
// target (named after the target, the process and a counter, so two writers never share one), which is
// synced, renamed over the target, and the folder synced, so that after a crash at any instant the target
// holds either its old bytes or the new ones. Failures throw StorageFullError for a full device (or quota)
// and SaveFileError otherwise, and leave the target as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/FileLayer.h"

namespace purrfall {

class DurableFile {
public:
    static constexpr const char* TEMPORARY_SUFFIX = ".tmp";

    explicit DurableFile(FileLayer& files);

    // mode: the new file's permissions (0600 for a file that holds a secret).
    void Write(const std::filesystem::path& target, std::string_view bytes, unsigned mode = 0644) const;
    // The temporary name of the next write of target by this process: target.tmp.PID.N.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& target);
    // Removes the temporary files in folder left by writers that died mid-write (their process is gone).
    static void RemoveAbandonedTemporaries(const std::filesystem::path& folder);
    // Renames from over to and syncs the folder.
    void Move(const std::filesystem::path& from, const std::filesystem::path& to) const;

    // The whole file; nothing when it does not exist. SaveFileAccessError when this user may not open it;
    // SaveFileError when it cannot be read, is not a regular file (a device, a pipe: never waited on) or
    // holds more than maxBytes (read no further than that).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes);

private:
    void SyncFolder(const std::filesystem::path& folder) const;

    FileLayer& files;
};

}  // namespace purrfall
