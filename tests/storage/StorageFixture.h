// A fresh data folder per test, removed afterwards, and a file layer that fails on cue.
#pragma once

#include "storage/FileLayer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
