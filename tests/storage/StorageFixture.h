// A fresh data folder per test, removed afterwards, and a file layer that fails on cue.
#pragma once

#include "storage/FileLayer.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace purrfall {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "purrfall_storage_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

// The temporary files of writes (name.tmp.PID.N) left in folder.
inline int TemporaryFilesIn(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos) ++count;
    return count;
}

// The user the permission cases run as: root reads whatever the permission bits say, so a test run as root
// drops to "nobody" for them; anyone else is already bound by the bits.
constexpr uid_t OTHER_USER = 65534;

// Runs body in a child process as that user (the test's own user when it is not root) and returns whether
// it passed: the child's test failures are printed as usual and fail this call.
inline bool PassesAsOtherUser(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
             setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0))
            _exit(3);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Passes every call to the system, except the chosen one, which fails with the chosen error. A failing
// write first writes half of what it was given, as a disk that fills up part way does.
class FailingFileLayer : public FileLayer {
public:
    enum class Call { None, Open, Write, Fsync, Rename };

    void FailNext(Call call, int error) {
        failing = call;
        failError = error;
    }

    int Open(const char* path, int flags, mode_t mode) override {
        return Fails(Call::Open) ? -1 : FileLayer::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (failing != Call::Write) return FileLayer::Write(fd, data, size);
        if (size > 1 && !halfWritten) {
            halfWritten = true;
            return FileLayer::Write(fd, data, size / 2);
        }
        return Fails(Call::Write) ? -1 : 0;
    }
    int Fsync(int fd) override { return Fails(Call::Fsync) ? -1 : FileLayer::Fsync(fd); }
    int Rename(const char* from, const char* to) override {
        return Fails(Call::Rename) ? -1 : FileLayer::Rename(from, to);
    }

private:
    bool Fails(Call call) {
        if (failing != call) return false;
        failing = Call::None;
        halfWritten = false;
        errno = failError;
        return true;
    }

    Call failing = Call::None;
    int failError = 0;
    bool halfWritten = false;
};

}  // namespace purrfall
