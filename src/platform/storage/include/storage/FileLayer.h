// The system calls through which the save file and the settings store change storage. The game uses
// System(); a test hands in a layer of its own that fails on cue (a full disk) without filling one.
// Each call returns what its POSIX namesake returns and leaves errno set when it fails.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace purrfall {

class FileLayer {
public:
    virtual ~FileLayer() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    static FileLayer& System();
};

}  // namespace purrfall
