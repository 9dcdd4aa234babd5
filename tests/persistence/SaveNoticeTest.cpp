// Failed writes in the running game: whatever the refusal, the notice shows and the game goes on with
// the values in memory; a notice raised while the game starts stays up until the player closes it; a
// second copy of the game on the same data folder stops at once.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>

#include "DriverFixture.h"
#include "GameParts.h"
#include "app/App.h"
#include "app/GameStart.h"
#include "economy/ResourceController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "storage/DataFolderLock.h"
#include "storage/FileLayer.h"

namespace purrfall::test {
namespace {

// Refuses every write with one error once armed (by `call BrokenStorage.Break`), as a folder that turns
// read-only or a disk that starts failing does.
class BrokenLayer : public FileLayer {
public:
    bool broken = false;
    int error = EIO;
    int Open(const char* path, int flags, mode_t mode) override {
        if (broken && (flags & (O_WRONLY | O_RDWR))) return Refuse();
        return FileLayer::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return broken ? Refuse() : FileLayer::Write(fd, data, size);
    }
    int Rename(const char* from, const char* to) override {
        return broken ? Refuse() : FileLayer::Rename(from, to);
    }

private:
    int Refuse() {
        errno = error;
        return -1;
    }
};

class BrokenStorage : public Component {
public:
    explicit BrokenStorage(BrokenLayer& layer) : layer(layer) {
        RegisterMethod("Break", &BrokenStorage::Break);
        RegisterMethod("SetModeTime", &BrokenStorage::SetModeTime);
    }
    void Break() { layer.broken = true; }
    void SetModeTime(int seconds) { Data(GetEngine()).play.leftTime = Clock(seconds * 1000); }

private:
    BrokenLayer& layer;
};

class SaveNotice : public DriverFixture {
protected:
    void TearDown() override { GameStart::UseFileLayer(nullptr); }
    ScriptRun Play(const std::string& script) {
        GameStart::UseFileLayer(&layer);
        ScriptRun run = RunScript(script, {"--seed", "7"}, [this](App& app) {
            app.GetEngine().CreateObject("brokenStorage").AddComponent<BrokenStorage>(layer);
        });
        GameStart::UseFileLayer(nullptr);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
    BrokenLayer layer;
};

// A min game whose end-of-game writes are refused still reaches its result panel, and the player can
// close the notice and go back to the start panel.
TEST_F(SaveNotice, AGameWhoseWritesFailReachesItsResultWithTheNotice) {
    for (int error : {EIO, EROFS, EACCES}) {
        SCOPED_TRACE(error);
        layer = BrokenLayer();
        layer.error = error;
        Play(R"(savefile set TutorialCheck bool true
restart
waituntil objects.startButtonPanel.active == true timeout 8
call ResetGame 3
waituntil controller.gameStartCheck == true timeout 5
call BrokenStorage.Break
call BrokenStorage.SetModeTime 6
autoplay 30
waituntil objects.newRecordSkipButton.active == true timeout 60
expect controller.playNumber_m == 1
expect savefile.PlayNumber_M == 0
expect objects.diskFullPanel.active == true
expect objects.diskFullPanelText.text contains "couldn't be saved"
click diskFullPanelOkButton
frames 2
expect objects.diskFullPanel.active == false
click newRecordSkipButton
waituntil objects.skipButton.active == true timeout 60
expect objects.diskFullPanel.active == true
click diskFullPanelOkButton
frames 2
click skipButton
waituntil objects.startButtonPanel.active == true timeout 10
)");
    }
}

// The notice raised by the first save at start-up is still up when the opening has played.
TEST_F(SaveNotice, AStartUpNoticeStaysUntilThePlayerClosesIt) {
    layer.broken = true;
    layer.error = ENOSPC;
    Play(R"(wait 6
expect objects.startButtonPanel.active == true
expect objects.diskFullPanel.active == true
expect objects.diskFullPanelText.text contains "storage is full"
expect controller.coinNumber == 200
click diskFullPanelOkButton
frames 2
expect objects.diskFullPanel.active == false
)");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(DataDir()) / "SaveFile.es3"));
    layer.broken = false;
    Play("frames 2\nexpect controller.firstInstallCheck == true\nexpect savefile.CoinNumber == 200\n");
}

// The wallet holds at its ends instead of wrapping.
TEST_F(SaveNotice, WalletArithmeticSaturates) {
    Play(R"(savefile set CoinNumber int 2147483600
savefile set Item1Number int 2147483647
restart
frames 2
call ResourceController.CoinManager 100
expect controller.coinNumber == 2147483647
call ResourceController.Item1Manager 5
expect controller.item1Number == 2147483647
call ResourceController.CoinManager -2147483647
call ResourceController.CoinManager -2147483647
expect controller.coinNumber == 0
)");
}

// A second copy on a folder in use says so in one line and exits 1; another folder is another game.
TEST_F(SaveNotice, ASecondCopyOnTheSameDataFolderExitsAtOnce) {
    std::filesystem::create_directories(DataDir());
    DataFolderLock running(DataDir());
    const ScriptRun second = RunScript("frames 1\n");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("another copy of Purrfall is already running on the data folder"),
              std::string::npos)
        << second.err;
    const ScriptRun elsewhere = RunScript("frames 1\n", {"--data-dir", TempPath("other")});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
}

}  // namespace
}  // namespace purrfall::test
