#include "storage/FileLayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace purrfall {

int FileLayer::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileLayer::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileLayer::Fsync(int fd) {
    return ::fsync(fd);
}

int FileLayer::Close(int fd) {
    return ::close(fd);
}

int FileLayer::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int FileLayer::Unlink(const char* path) {
    return ::unlink(path);
}

FileLayer& FileLayer::System() {
    static FileLayer system;
    return system;
}

}  // namespace purrfall
