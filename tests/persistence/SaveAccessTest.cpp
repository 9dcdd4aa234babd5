// The game binary on data folders it may not fully use: a save it may not open, a folder it may read but
// not write, a save path that is no regular file. The permission cases run the game as another user (root
// reads whatever the bits say, so as root the game runs as "nobody"); every case checks the files on disk
// afterwards, byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StorageFixture.h"
#include "storage/SaveFile.h"

extern char** environ;

namespace purrfall {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry under folder: its bytes (files), its target (links), its mode and time.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info;
        lstat(entry.path().c_str(), &info);
        std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR)) what += " " + Slurp(entry.path());
        entries[entry.path().string()] = what;
    }
    return entries;
}

// The game as the other user runs it. The build tree may sit where that user cannot reach (a checkout in
// /root), so as root the binary and its content are copied once into a folder everyone may read, in the
// installed layout (bin/purrfall beside share/purrfall) that the game finds its content by.
class OtherUsersCopy {
public:
    OtherUsersCopy() {
        std::string pattern = ::testing::TempDir() + "purrfall_game_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        prefix = pattern;
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share");
        fs::copy_file(PURRFALL_BINARY, prefix / "bin" / "purrfall");
        fs::copy(PURRFALL_ASSET_DIR, prefix / "share" / "purrfall", fs::copy_options::recursive);
        const auto all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
        const auto files = all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
        fs::permissions(prefix, all);
        for (const auto& entry : fs::recursive_directory_iterator(prefix))
            fs::permissions(entry.path(), entry.is_directory() ? all : files);
        fs::permissions(prefix / "bin" / "purrfall", all);
        binary = prefix / "bin" / "purrfall";
    }
    ~OtherUsersCopy() {
        if (!prefix.empty()) fs::remove_all(prefix);
    }
    fs::path prefix;
    fs::path binary = PURRFALL_BINARY;
};

const fs::path& OtherUsersGame() {
    static const OtherUsersCopy copy;
    return copy.binary;
}

class SaveAccess : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        data = folder / "data";
    }

    struct Run {
        int exitCode = -1;
        std::string err;
    };
    // The game on data with script; as the other user when asked (see above).
    Run Game(const std::string& script, bool otherUser = false) {
        const fs::path scriptFile = folder / ("script" + std::to_string(runs++) + ".txt");
        std::ofstream(scriptFile) << script;
        const fs::path errFile = folder / "err.txt";
        std::vector<std::string> args;
        const bool asOther = otherUser && geteuid() == 0;
        if (asOther)
            args = {"/usr/bin/setpriv", "--reuid=" + std::to_string(OTHER_USER),
                    "--regid=" + std::to_string(OTHER_USER), "--clear-groups"};
        for (const std::string& a :
             {asOther ? OtherUsersGame().string() : std::string(PURRFALL_BINARY), std::string("--headless"),
              std::string("--script"), scriptFile.string(), std::string("--data-dir"), data.string()})
            args.push_back(a);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        Run run;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = Slurp(errFile);
        return run;
    }

    // A player's folder after two runs: a record, coins spent, the backup made of the save.
    void Played() {
        fs::create_directories(data);
        const Run run = Game(
            "frames 2\nclick adConsentNonPersonalisedButton\nsavefile set TopScore_N int 4321\n"
            "savefile set CoinNumber int 777\nsavefile set TutorialCheck bool true\nrestart\nframes 2\n"
            "app background\nframes 1\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(fs::exists(data / "SaveFile.es3.bac"));
    }

    // Plays on (coins, the sound switch, a trip to the background) and expects no notice past the first.
    static std::string PlayOn(int coins) {
        return "click diskFullPanelOkButton\nframes 2\ncall ResourceController.CoinManager 100\n"
               "call SoundManager.SoundOnOffButton\napp background\nframes 1\napp foreground\nframes 2\n"
               "expect controller.coinNumber == " +
               std::to_string(coins + 100) + "\nexpect objects.diskFullPanel.active == false\n";
    }

    fs::path data;
    int runs = 0;
};

// A save the player may not open (another user's, or its mode changed) is no damage: it stays exactly as
// it is, launch after launch, and the game plays from its backup in memory, saying why once.
TEST_F(SaveAccess, ASaveThatMayNotBeOpenedIsLeftAsItIsAndTheGamePlaysFromMemory) {
    Played();
    // Newer progress than the backup holds, then the save made unreadable for the other user.
    SaveFile(data).WriteInt("TopScore_N", 5000);
    // The folder is the player's; only the save is not (as root: the other user plays, the save stays
    // root's own, 0600).
    if (geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(data))
            ASSERT_EQ(lchown(entry.path().c_str(), OTHER_USER, OTHER_USER), 0);
        ASSERT_EQ(chown(data.c_str(), OTHER_USER, OTHER_USER), 0);
        ASSERT_EQ(chown((data / "SaveFile.es3").c_str(), 0, 0), 0);
        fs::permissions(data / "SaveFile.es3", fs::perms::owner_read | fs::perms::owner_write);
    } else {
        fs::permissions(data / "SaveFile.es3", fs::perms::none);
    }
    const std::string save = Slurp(data / "SaveFile.es3"), backup = Slurp(data / "SaveFile.es3.bac");
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        const Run run = Game(
            "frames 2\nexpect objects.diskFullPanel.active == true\n"
            "expect objects.diskFullPanelText.text contains \"can't be opened\"\n"
            "expect controller.bestScoreNumber_n == 4321\nexpect controller.coinNumber == 777\n" +
                PlayOn(777),
            true);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (geteuid() != 0) fs::permissions(data / "SaveFile.es3", fs::perms::owner_read);
        EXPECT_EQ(Slurp(data / "SaveFile.es3"), save) << "never written over";
        if (geteuid() != 0) fs::permissions(data / "SaveFile.es3", fs::perms::none);
        EXPECT_EQ(Slurp(data / "SaveFile.es3.bac"), backup) << "nor its backup";
        EXPECT_TRUE(SaveFile(data).DamagedCopies().empty()) << "nothing was set aside as damaged";
    }
}

// A folder the game may read but not write: it starts, plays from what it read, says once that nothing
// will be saved, and changes nothing in the folder.
TEST_F(SaveAccess, AReadOnlyDataFolderPlaysFromWhatWasReadAndChangesNothing) {
    Played();
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto before = Snapshot(data);
    const Run run = Game(
        "frames 2\nexpect objects.diskFullPanel.active == true\n"
        "expect objects.diskFullPanelText.text contains \"read-only\"\n"
        "expect controller.bestScoreNumber_n == 4321\nclick adConsentNonPersonalisedButton\n" +
            PlayOn(777) + "waituntil objects.startButtonPanel.active == true timeout 10\ncall ResetGame 1\n" +
            "waituntil controller.gameStartCheck == true timeout 10\nautoplay 300\n",
        true);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("cannot lock"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(data), before) << run.err;
    fs::permissions(data, fs::perms::owner_all);
}

// A save path that is no regular file (a link to an endless device, a pipe) is refused within the size
// limit and without waiting; it is set aside and the backup stands in.
TEST_F(SaveAccess, ASavePathThatIsNoRegularFileGivesWayToTheBackup) {
    Played();
    for (const char* kind : {"a link to /dev/zero", "a pipe"}) {
        SCOPED_TRACE(kind);
        fs::remove(data / "SaveFile.es3");
        if (std::string(kind) == "a pipe")
            ASSERT_EQ(mkfifo((data / "SaveFile.es3").c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", data / "SaveFile.es3");
        const Run run = Game(
            "frames 2\nexpect controller.bestScoreNumber_n == 4321\nexpect savefile.TopScore_N == 4321\n");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
        EXPECT_TRUE(SaveFile(data).FileSound());
        const fs::path aside = SaveFile(data).DamagedCopies().front();
        EXPECT_TRUE(fs::is_symlink(aside) || fs::is_fifo(aside)) << aside;
    }
}

}  // namespace
}  // namespace purrfall
