#include "storage/FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>

namespace purrfall {

int FileLayer::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileLayer::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileLayer::Fsync(int fd) {
    const int result = ::fsync(fd);
#ifdef __EMSCRIPTEN__
    // In a page the files live in memory until the page copies them to IndexedDB. A folder's sync is the
    // last step of every durable write: it asks the page for that copy (runs on the page's thread).
    struct stat info {};
    if (result == 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        MAIN_THREAD_ASYNC_EM_ASM({
            if (Module.purrfallFlush) Module.purrfallFlush();
        });
#endif
    return result;
}

int FileLayer::Close(int fd) {
    return ::close(fd);
}

int FileLayer::Rename(const char* from, const char* to) {
    const int result = std::rename(from, to);
#ifdef __EMSCRIPTEN__
    // A durable file takes its place by this rename. The page copies it to IndexedDB only a few
    // milliseconds later (that cannot be waited for inside a frame), so it first writes the file ahead into
    // its localStorage, which a closed or crashed tab keeps, and folds it into the folder at the next load.
    if (result == 0)
        MAIN_THREAD_EM_ASM(
            {
                if (Module.purrfallWriteAhead) Module.purrfallWriteAhead(UTF8ToString($0), UTF8ToString($1));
            },
            from, to);
#endif
    return result;
}

int FileLayer::Unlink(const char* path) {
    const int result = ::unlink(path);
#ifdef __EMSCRIPTEN__
    // A file gone is not brought back by what was written ahead of it.
    if (result == 0)
        MAIN_THREAD_EM_ASM(
            {
                if (Module.purrfallWriteAhead) Module.purrfallWriteAhead(UTF8ToString($0), "");
            },
            path);
#endif
    return result;
}

FileLayer& FileLayer::System() {
    static FileLayer system;
    return system;
}

}  // namespace purrfall
