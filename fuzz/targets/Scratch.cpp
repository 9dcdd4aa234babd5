/*
 * Makes one uniquely named folder on the first ScratchFolder call and hands out that same path
 * afterwards, so targets keep their files in subfolders of it.
 */
#include "Scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace purrfall::fuzz {

namespace {
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "purrfall-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern holds the real name only after this call.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::filesystem::path& ScratchFolder() {
    static Folder folder;
    return folder.path;
}

}  // namespace purrfall::fuzz
