#include "storage/SaveFile.h"

#include "engine/Log.h"

#include "StorageFixture.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

namespace purrfall {
namespace {

class SaveFileCrashTest : public DataFolderTest {};

// Writers killed with SIGKILL at random moments of a write loop: every file they leave parses and holds
// one whole write. Each round writes a grid full of n, then the counter n, so the file on storage always
// shows a counter of n with a grid of n or n + 1.
TEST_F(SaveFileCrashTest, KilledWritersNeverLeaveATornFile) {
    constexpr int KILLS = 300;
    // Kill moments spread over about three rounds of writing, however fast this disk syncs.
    auto started = std::chrono::steady_clock::now();
    {
        SaveFile save(folder);
        for (int n = 0; n < 4; ++n) {
            save.WriteIntGrid("CatAcc1Data", IntGrid(11, 21, 0));
            save.WriteInt("CoinNumber", 0);
        }
    }
    auto round = (std::chrono::steady_clock::now() - started) / 4;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<long> pauseMicroseconds(
        0, 3 * std::chrono::duration_cast<std::chrono::microseconds>(round).count() + 500);
    int lastCounter = 0;

    for (int kill = 0; kill < KILLS; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                SaveFile save(folder);
                for (int n = save.ReadInt("CoinNumber") + 1;; ++n) {
                    save.WriteIntGrid("CatAcc1Data", IntGrid(11, 21, n));
                    save.WriteInt("CoinNumber", n);
                }
            } catch (...) {
            }
            _exit(1);
        }
        usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at round " << kill;

        SaveFile check(folder);
        int counter = 0;
        IntGrid grid;
        ASSERT_NO_THROW({
            counter = check.ReadInt("CoinNumber");
            grid = check.ReadIntGrid("CatAcc1Data");
        }) << "after kill "
           << kill;
        ASSERT_GE(counter, lastCounter);
        int cell = grid.At(0, 0);
        ASSERT_TRUE(cell == counter || cell == counter + 1) << cell << " against " << counter;
        ASSERT_EQ(grid, IntGrid(11, 21, cell)) << "a grid from two writes";
        lastCounter = counter;
    }
    EXPECT_GT(lastCounter, 0) << "the writers never got a write done";
}

// A real small disk: writes fill it until storage reports itself full; the file that was there parses.
TEST_F(SaveFileCrashTest, FullTmpfsReportsFullStorageAndKeepsTheLastFile) {
    std::filesystem::path disk = folder / "disk";
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=48k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    struct Unmount {
        std::filesystem::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};

    SaveFile save(disk);
    save.WriteInt("CoinNumber", 200);
    const std::string filler(4096, 'x');
    int written = 0;
    bool full = false;
    for (; written < 64 && !full; ++written) {
        try {
            save.WriteString("Filler" + std::to_string(written), filler);
        } catch (const StorageFullError&) {
            full = true;
        }
    }
    ASSERT_TRUE(full) << "48 KiB took " << written << " writes of 4 KiB";
    --written;  // the last one failed

    SaveFile fresh(disk);
    EXPECT_EQ(fresh.ReadInt("CoinNumber"), 200);
    EXPECT_EQ(fresh.ReadString("Filler" + std::to_string(written - 1)), filler);
    EXPECT_FALSE(fresh.KeyExists("Filler" + std::to_string(written)));
    EXPECT_EQ(TemporaryFilesIn(disk), 0);
    EXPECT_EQ(save.ReadText(), fresh.ReadText()) << "the failed write left memory as it left the file";
}

}  // namespace
}  // namespace purrfall
