/*
 * Tries the data folder's lock and the save file's temporary files with real processes. Each test
 * forks children that hold the lock, write beside the parent or simply exit, and the parent waits
 * for them before it judges the folder.
 */
#include "storage/DataFolderLock.h"
#include "storage/SaveFile.h"

#include "engine/Log.h"

#include "StorageFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace purrfall {
namespace {

class DataFolderClaim : public DataFolderTest {};

TEST_F(DataFolderClaim, OneLockPerFolderUntilItsHolderLetsGo) {
    {
        DataFolderLock first(folder);
        // Refused even within one process, so the lock does not only keep other processes out.
        EXPECT_THROW(DataFolderLock second(folder), DataFolderBusyError);
        std::filesystem::create_directories(folder / "other");
        EXPECT_NO_THROW(DataFolderLock elsewhere(folder / "other")) << "another folder is another game";
    }
    EXPECT_NO_THROW(DataFolderLock again(folder)) << "released with its holder";

    // A holder that dies without letting go (killed) frees the folder too.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        DataFolderLock held(folder);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        // Keeps the child alive with the lock held until the kill below.
        pause();
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child's byte arrives, which is sent only after it has the lock; without
    // this the parent could claim the folder first.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_THROW(DataFolderLock busy(folder), DataFolderBusyError);
    kill(child, SIGKILL);
    // Only after this is the child sure to be gone.
    waitpid(child, nullptr, 0);
    EXPECT_NO_THROW(DataFolderLock freed(folder));
    close(ready[0]);
    close(ready[1]);
}

TEST_F(DataFolderClaim, TemporaryNamesAreUniqueAndOnlyDeadWritersLeftoversAreRemoved) {
    Log::SetEcho(false);
    // Two processes writing the same folder never share a temporary file: the name carries the process.
    const pid_t child = fork();
    if (child == 0) {
        SaveFile save(folder);
        for (int i = 0; i < 200; ++i) save.WriteInt("Child", i);
        // Leaves at once, so the child does not run the rest of the test or its teardown.
        _exit(0);
    }
    SaveFile save(folder);
    for (int i = 0; i < 200; ++i) save.WriteInt("Parent", i);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(SaveFile(folder).FileSound());
    EXPECT_EQ(TemporaryFilesIn(folder), 0);

    // Leftovers: one of a process that is gone, one of this live process.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    // Until it is waited for, an ended process still keeps its number and could pass for a live
    // one.
    waitpid(gone, nullptr, 0);
    std::ofstream(folder / ("SaveFile.es3.tmp." + std::to_string(gone) + ".3")) << "half";
    std::ofstream(folder / ("SaveFile.es3.tmp." + std::to_string(getpid()) + ".99")) << "mine";
    std::ofstream(folder / "notes.tmp.txt") << "not ours";
    save.RemoveAbandonedTemporaries();
    EXPECT_FALSE(std::filesystem::exists(folder / ("SaveFile.es3.tmp." + std::to_string(gone) + ".3")));
    EXPECT_TRUE(std::filesystem::exists(folder / ("SaveFile.es3.tmp." + std::to_string(getpid()) + ".99")));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.tmp.txt"));
    Log::SetEcho(true);
}

}  // namespace
}  // namespace purrfall
