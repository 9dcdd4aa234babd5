// The game on its game services, played headless: the report after a counted game and the rank and
// percentile it brings back, the leaderboard panel, the cloud save by hand and by itself, the cloud load and
// its failures. Each scenario runs on the embedded services (a SQLite file in the data folder) and on a
// real purrfall-services server started on loopback; the failures of a server that is not there or does
// not answer are played against the remote backend alone.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "DriverFixture.h"
#include "GameParts.h"
#include "LoopbackPort.h"
#include "ServicesFixtures.h"
#include "app/App.h"
#include "engine/GameObject.h"
#include "gameservices/GameServices.h"
#include "gameservices/Storage.h"
#include "services/CloudCrypto.h"
#include "social/LeaderboardController.h"
#include "social/LeaderboardPanelController.h"
#include "social/RankText.h"

namespace purrfall::test {
namespace {

namespace gs = gameservices;

// Ends the running game with a chosen result, as if it had been played to that end.
class ServicesProbe : public Component {
public:
    // These names are what the scripts call, as in `call ServicesProbe.EndGame 150`. Both ways of
    // ending a game go through the real GameOver, so the statistics, the report and the panels
    // follow as they do after play.
    ServicesProbe() {
        RegisterMethod("EndGame", &ServicesProbe::EndGame);
        RegisterMethod("EndTimedGame", &ServicesProbe::EndTimedGame);
        RegisterMethod("Show", &ServicesProbe::Show);
    }
    // The score has to be in place before GameOver, which starts the end of the game with it. The
    // cause is Ended, so the game counts.
    void EndGame(int score) {
        GameData& game = Data(GetEngine());
        game.play.scoreNumber = score;
        game.play.playAgainNumber = 1;  // no play-again offer
        Lifecycle(GetEngine()).GameOver({}, GameOverCause::Ended);
    }
    // For the score mode, where the time is the result: playTime is in seconds and may carry a
    // fraction, which the report has to turn into whole milliseconds.
    void EndTimedGame(float seconds) {
        GameData& game = Data(GetEngine());
        game.play.playTime = seconds;
        Lifecycle(GetEngine()).GameOver({}, GameOverCause::Ended);
    }
    // Turns an object on by name, to put a panel on screen before the game itself would. A name
    // that is not in the scene is passed over silently.
    void Show(const std::string& name) {
        if (GameObject* o = GetEngine().FindByName(name)) o->SetActive(true);
    }
};

// Besides reaching the start panel, this waits until no service call is pending, so that the
// sign-in is settled before a test begins. The services answer in real time while headless frames
// run faster, hence a limit of 300 for them against 8 for the panel.
const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\nwaituntil objects.startButtonPanel.active == true "
    "timeout 8\n"
    "waituntil services.pending == 0 timeout 300\nwait 0.2\n";

// Reads the bytes as they are, so that contents can be compared exactly. A file that cannot be
// opened gives an empty string and no error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A server that takes connections and never answers.
class SilentServer {
public:
    // Binds to port 0 on loopback, so the system picks a free port, which getsockname then reads
    // back. Nothing ever calls accept: the system completes the connections in the listen queue by
    // itself, so a client connects and then waits for an answer that does not come.
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 16);
        socklen_t size = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    // Closing the socket ends the listening, so the object has to outlive the game that talks to
    // it.
    ~SilentServer() { close(fd); }
    int fd = -1;
    int port = 0;
};

// Each test here runs once for each backend. The scripts are the same for both; the differences
// are kept in SetUp and Options.
class GameOnServices : public DriverFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        // The folder has to exist before the first launch, because tests put config.json or a
        // seeded database into it before any game has run.
        std::filesystem::create_directories(DataDir());
        if (Remote()) {
            serverDir = std::make_unique<services_test::TempDir>();
            databasePath = serverDir->Path() + "/server.db";
            // The server keeps its database in a folder of its own, and databasePath points there.
            // Database() can therefore open the same file whichever backend is being tested.
            server = std::make_unique<services_test::ServerProcess>(
                std::vector<std::string>{"--db", "sqlite:" + databasePath, "--rate-limit", "0"});
        } else {
            databasePath = DataDir() + "/services.db";
        }
    }
    bool Remote() const { return GetParam() == "remote"; }

    // The command line for a game on the backend under test. Without a server no `--services` is
    // passed and the game uses its embedded services.
    std::vector<std::string> Options(const std::string& dataDir = "") const {
        std::vector<std::string> options{"--seed", "7"};
        if (!dataDir.empty()) options.insert(options.end(), {"--data-dir", dataDir});
        if (server) options.insert(options.end(), {"--services", server->Url()});
        return options;
    }
    // Runs the script just as it is given, so a caller has to put AT_START in front itself. The
    // probe is added through the callback, and the exit code is compared with the expected one.
    ScriptRun Play(const std::string& script, const std::vector<std::string>& options, int expectedExit = 0) {
        ScriptRun run = RunScript(script, options, [](App& app) {
            app.GetEngine().CreateObject("servicesProbe").AddComponent<ServicesProbe>();
        });
        EXPECT_EQ(run.exitCode, expectedExit) << run.out << run.err;
        return run;
    }
    // The short form puts AT_START in front of the script; adding it in the caller as well would
    // run the opening twice.
    ScriptRun Play(const std::string& script) { return Play(AT_START + script, Options()); }

    // The services' own database, as the game or the server keeps it.
    std::unique_ptr<gs::GameServices> Database() const {
        // Opens a further connection to the same SQLite file on each call, beside the server's own
        // if one runs. The default boards are configured so that scores can be written to the same
        // boards the game reports to. The connection lasts as long as the returned object.
        gs::ServicesConfig config;
        config.boards = gs::DefaultBoards();
        return std::make_unique<gs::GameServices>(gs::OpenStorage("sqlite:" + databasePath, 1), config);
    }
    gs::PlayerCredentials Player(const std::string& dataDir) const {
        // Needs a game that has already signed in from this folder, since the token is read from
        // its settings file. The part of the token before the first dot is the player's id.
        const auto settings = nlohmann::json::parse(ReadAll(dataDir + "/Settings.json"));
        const std::string token = settings["ServicesToken"]["value"];
        return {token.substr(0, token.find('.')), token};
    }
    // Other players on the board, with these scores.
    void Seed(const std::string& board, const std::vector<std::int64_t>& scores) const {
        std::vector<gs::GameServices::ImportRow> rows;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            // The ids are 32 hex digits and the secrets 64, zero-filled, with one more byte each
            // for the terminating zero. Counting from i + 1 makes each player distinct: the first
            // ends in 1, the sixteenth in 10.
            char id[33], secret[65];
            std::snprintf(id, sizeof id, "%032zx", i + 1);
            std::snprintf(secret, sizeof secret, "%064zx", i + 1);
            rows.push_back({id, secret, scores[i]});
        }
        // A failed ASSERT leaves only this helper, not the test that called it. Call it before the
        // game reports, as the expected ranks include these players.
        ASSERT_TRUE(Database()->ImportScores(board, rows).IsOk());
    }
    // Replaces the whole file, so every setting a test relies on has to be in the one text. The
    // game must be launched after it.
    void WriteConfig(const std::string& json) const { std::ofstream(DataDir() + "/config.json") << json; }

    // Members are destroyed in reverse order, so the server goes before the folder that holds its
    // database. Both stay null with the embedded services.
    std::unique_ptr<services_test::TempDir> serverDir;
    std::unique_ptr<services_test::ServerProcess> server;
    std::string databasePath;
};

// ---- leaderboards

TEST_P(GameOnServices, ACountedGameReportsItsScoreAndShowsTheRankAndPercentile) {
    // Rank 3 of 800: 0.375 % shows as 0.3.
    std::vector<std::int64_t> others{10002, 10001};
    // Two scores lie above the player's 5000 and the other 797 are 10, so the player comes third
    // among 799 + 1 = 800.
    others.resize(799, 10);
    Seed("purrfall.normal", others);
    // The rank and the percentage have to reach the new-record panel, the result panel, the
    // controller and the save file. After a further 1.5 seconds the second record text shows the
    // percentage too. The board then lists the player as "You" in row 3, with the two seeded
    // leaders above.
    Play(R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
call ServicesProbe.EndGame 5000
waituntil objects.newRecordText1.active == true timeout 30
waituntil objects.gameoverRankText1.text == "Rank #3" timeout 300
expect objects.newRankText1.text == "Rank #3"
expect objects.newRankText2.text == "Rank #3"
expect objects.newRecordText1.text == "Top 0.3%"
expect objects.gameoverRankText2.text == "Top 0.3%"
expect controller.rankNumber_n == 0.3
expect savefile.RankNumber_N == 0.3
expect gameServices.tempRank == 3
wait 1.5
expect objects.newRecordText2.text == "Top 0.3%"
waituntil objects.newRecordSkipButton.active == true timeout 30
click newRecordSkipButton
waituntil objects.gameoverLeaderboardButton.active == true timeout 30
click gameoverLeaderboardButton
waituntil objects.leaderboardRow3.active == true timeout 300
expect objects.leaderboardTitleText.text contains "Normal"
expect objects.leaderboardRow1Score.text == "10002"
expect objects.leaderboardRow3Name.text == "You"
expect objects.leaderboardRow3Score.text == "5000"
expect objects.leaderboardRow11.active == false
click leaderboardCloseButton
expect objects.leaderboardPanel.active == false
)");
    // Opened after the run, to compare what the services have stored with what the panels showed.
    // The game's own token is used to ask for its rank.
    auto database = Database();
    const gs::PlayerCredentials me = Player(DataDir());
    const auto rank = database->GetRank(me.token, me.playerId, "purrfall.normal");
    ASSERT_TRUE(rank.IsOk());
    EXPECT_EQ(rank.value.score, 5000);
    EXPECT_EQ(rank.value.total, 800);
}

// 95.4321 seconds are reported as 95432 milliseconds. Among 60000 and 200000 that is the
// second-lowest time, so rank 2 of 3; 66.67 % is cut to 66. The board shows the same value as
// 1:35.432. The back key closes only the board and must not open the exit question as well.
TEST_P(GameOnServices, TheTimedModeReportsWholeMillisecondsAndLowerIsBetter) {
    Seed("purrfall.score", {60000, 200000});
    Play(R"(call ResetGame 4
waituntil controller.gameStartCheck == true timeout 5
call ServicesProbe.EndTimedGame 95.4321
waituntil gameServices.tempRank == 2 timeout 300
expect gameServices.timedata == 95432
expect controller.rankNumber_s == 66
call ShowLeaderBoardUI 4
waituntil objects.leaderboardRow3.active == true timeout 300
expect objects.leaderboardTitleText.text contains "Score"
expect objects.leaderboardRow1Score.text == "1:00.000"
expect objects.leaderboardRow2Score.text == "1:35.432"
expect objects.leaderboardRow2Name.text == "You"
key back
expect objects.leaderboardPanel.active == false
expect objects.exitPanel.active == false
)");
}

// A refused report must not keep the rank fetch from running, and when that fails too, the waiting
// texts have to give way to the fail texts. The percentage stays at its starting value of 100 in
// memory and in the save, so a failure never overwrites it.
TEST_P(GameOnServices, AFailedReportStillFetchesAndAFailedFetchShowsTheFailTexts) {
    // A board the services do not keep: the report is refused, and so is the fetch that follows it.
    WriteConfig(
        R"({"adverts": {"askConsent": false}, "services": {"leaderboards": {"normal": "purrfall.gone"}}})");
    Play(R"(expect controller.rankNumber_n == 100
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
call ServicesProbe.EndGame 150
waituntil objects.gameoverRankText1.text == "Couldn't load the ranking" timeout 300
expect objects.newRankText1.text == "Couldn't load the ranking"
expect objects.newRecordText1.text == "..."
expect objects.newRecordText2.text == "..."
expect objects.gameoverRankText2.text == "Please try again later"
wait 1.5
expect objects.newRecordText1.text == "..."
expect controller.rankNumber_n == 100
expect savefile.RankNumber_N == 100
expect log contains "ERROR The score could not be reported: not_found"
)");
}

// 150 points come second behind 900 among five players, so the late answer is 2 / 5 = 40 %.
// Leaving raises rankLoadingStopCheck, which the waiting text takes down again as it stops; the
// single dot must then stay as it is. When the rank arrives, it is still written to the texts and
// to the save.
TEST_P(GameOnServices, LeavingBeforeTheRankArrivesStopsTheDotsAndTheLateRankIsStillKept) {
    Seed("purrfall.speed", {900, 100, 100, 100});
    Play(R"(call ResetGame 2
waituntil controller.gameStartCheck == true timeout 5
call ServicesProbe.EndGame 150
waituntil controller.playNumber_h == 1 timeout 30
expect objects.gameoverRankText2.text == "."
call ServicesProbe.Show gameoverPanel
call ReturnToStartPanel
expect gameServices.rankLoadingStopCheck == true
wait 0.55
expect gameServices.rankLoadingStopCheck == false
expect objects.gameoverRankText2.text == "."
waituntil gameServices.tempRank == 2 timeout 300
expect objects.gameoverRankText1.text == "Rank #2"
expect objects.gameoverRankText2.text == "Top 40%"
expect savefile.RankNumber_H == 40
)");
}

// ---- cloud save

TEST_P(GameOnServices, AManualSaveConfirmsAndThenEveryFinishedGameSavesByItself) {
    // The first save is made by hand and confirmed, which gives slot version 1 and turns CloudSave
    // on in the settings. That setting outlives the restart, so the next finished game writes
    // version 2 by itself, without opening a panel. Cancelling the second manual save has to clear
    // manualCloudSaveCheck.
    const ScriptRun run = Play(R"(expect controller.cloudSaveCheck == false
click footerSettingButton
wait 0.6
click cloudSaveButton
waituntil objects.saveDataPanel.active == true timeout 300
expect objects.lastSaveText1.text == "No saved data"
expect objects.loadingPanel.active == false
click saveOkButton
waituntil objects.saveSuccessPanel.active == true timeout 300
expect controller.cloudSaveCheck == true
expect controller.manualCloudSaveCheck == false
expect settings.CloudSave == 1
expect gameServices.cloudSaveMetadata.version == 1
click saveSuccessPanelOkButton
expect objects.saveSuccessPanel.active == false
click cloudSaveButton
waituntil objects.saveDataPanel.active == true timeout 300
expect objects.lastSaveText1.text contains "20"
click saveCancelButton
expect objects.saveDataPanel.active == false
expect controller.manualCloudSaveCheck == false
click footerHomeButton
restart
waituntil objects.startButtonPanel.active == true timeout 8
expect controller.cloudSaveCheck == true
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
call ServicesProbe.EndGame 150
waituntil objects.newRecordSkipButton.active == true timeout 30
click newRecordSkipButton
waituntil gameServices.cloudSaveMetadata.version == 2 timeout 300
expect objects.saveSuccessPanel.active == false
expect objects.saveDataPanel.active == false
)");
    // The sign-in token stays with the owner alone.
    struct stat info {};
    // The permission bits must be exactly 0600: the owner may read and write, and nobody else has
    // access.
    ASSERT_EQ(stat((DataDir() + "/Settings.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The slot holds the save file, encrypted with the configured passphrase.
    const gs::PlayerCredentials me = Player(DataDir());
    // The slot is read as the player it belongs to, with the token the game left in its settings.
    // By now it holds the second, automatic save.
    const auto slot = Database()->ReadSlot(me.token, me.playerId, "user_data");
    ASSERT_TRUE(slot.IsOk());
    EXPECT_EQ(CloudCrypto::Decrypt(slot.value.data, "PurrfallCS"), ReadAll(DataDir() + "/SaveFile.es3"));
}

// The cloud gets a save with 200 coins, then the local one is set to 5 while the game is stopped.
// After the load the file holds 200 but the running game still has 5 in memory. Confirming
// therefore asks the game to quit, and the new launch shows 200.
TEST_P(GameOnServices, ALoadReplacesTheSaveAndTakesEffectAtTheNextLaunch) {
    Play(R"(call SaveDataToCloudManual
call ClickSaveData
waituntil objects.saveDataPanel.active == true timeout 300
click saveOkButton
waituntil objects.saveSuccessPanel.active == true timeout 300
stop
savefile set CoinNumber int 5
start
waituntil objects.startButtonPanel.active == true timeout 8
expect controller.coinNumber == 5
call ClickLoadData
waituntil objects.loadDataPanel.active == true timeout 300
expect objects.loadOkButton.active == true
click loadOkButton
waituntil objects.loadSuccessPanel.active == true timeout 300
expect controller.cloudLoadCheck == true
expect controller.coinNumber == 5
expect savefile.CoinNumber == 200
click loadSuccessPanelOkButton
expect backKey.quitRequested == true
restart
waituntil objects.startButtonPanel.active == true timeout 8
expect controller.coinNumber == 200
)");
}

// The load's one way on is the next launch, and a recording starts at a launch: from the loaded save. The
// game played there reproduces on a fresh folder, the loaded coins included.
TEST_P(GameOnServices, AGamePlayedAfterALoadPlaysBackTheSame) {
    const std::string replay = TempPath("after-load.pfr");
    // The recording is an extra option of this run only. With explicit options Play does not add
    // AT_START, so the script brings it along.
    std::vector<std::string> options = Options();
    options.insert(options.end(), {"--record", replay});
    const ScriptRun run = Play(std::string(AT_START) + R"(call SaveDataToCloudManual
call ClickSaveData
waituntil objects.saveDataPanel.active == true timeout 300
click saveOkButton
waituntil objects.saveSuccessPanel.active == true timeout 300
stop
savefile set CoinNumber int 5
start
waituntil objects.startButtonPanel.active == true timeout 8
call ClickLoadData
waituntil objects.loadDataPanel.active == true timeout 300
click loadOkButton
waituntil objects.loadSuccessPanel.active == true timeout 300
click loadSuccessPanelOkButton
restart
waituntil objects.startButtonPanel.active == true timeout 8
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
autoplay 20
print controller.scoreNumber
)",
                               options);
    // The score is the only thing the script prints. With no output at all, stoi throws and the
    // test fails here.
    const int score = std::stoi(run.out);
    EXPECT_GT(score, 0);
    // The replay gets no server and no data folder of the first run, so everything it needs has to
    // be in the recording.
    const ScriptRun played = RunCommandLine({"--headless", "--replay", replay});
    // Parsed without exceptions, so that output which is not JSON does not end the test before the
    // exit code is checked.
    const auto line = nlohmann::json::parse(played.out, nullptr, false);
    EXPECT_EQ(played.exitCode, 0) << played.out << played.err;
    EXPECT_EQ(line["verified"], true) << played.out;
    EXPECT_EQ(line["score"], score);
    // 200 is the loaded amount; 5 would mean that the recording had started from the save before
    // the load.
    EXPECT_EQ(line["claimed"]["coins"], 200) << "the game starts from the loaded save";
}

TEST_P(GameOnServices, ALoadThatCannotBeUsedFailsAndLeavesTheSaveAlone) {
    // Sign in once so that the slot can be written behind the game's back.
    Play("expect services.signedIn == true\n");
    // The credentials of the sign-in just made; the later launches use the same folder and stay
    // the same player, so the slots written below are theirs.
    const gs::PlayerCredentials me = Player(DataDir());
    struct Case {
        const char* what;
        std::string payload;  // empty: no slot at all
    };
    // The payloads fail at different stages: one cannot be decrypted, one decrypts with the right
    // passphrase to JSON that is cut off, and one is not even Base64. The empty slot has to come
    // first, as the later cases write to it.
    const Case cases[] = {
        {"an empty slot", ""},
        {"another passphrase", CloudCrypto::Encrypt(ReadAll(DataDir() + "/SaveFile.es3"), "OtherPhrase")},
        {"valid Base64 of something that is no save", CloudCrypto::Encrypt("{\"hello\": 1", "PurrfallCS")},
        {"not Base64", "this is not base64!"},
    };
    // A write names the version it replaces, starting from 0 for a slot that does not exist. The
    // version handed back is carried on to the next case.
    std::int64_t version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.payload.empty()) {
            gs::SlotWrite write{"user_data", version, "2026-01-02 03:04:05", 0, c.payload};
            const auto written = Database()->WriteSlot(me.token, me.playerId, write);
            ASSERT_TRUE(written.IsOk());
            version = written.value.version;
        }
        // Taken before the launch, so the comparison covers the whole run with its restart. The
        // first launch has already set TutorialCheck, and setting it to the same value again
        // leaves the file unchanged.
        const std::string before = ReadAll(DataDir() + "/SaveFile.es3");
        // With no slot the panel opens but offers no OK button, so cancelling is the only way on.
        if (c.payload.empty()) {
            Play(R"(call ClickLoadData
waituntil objects.loadDataPanel.active == true timeout 300
expect objects.lastSaveText2.text == "No saved data"
expect objects.loadOkButton.active == false
expect objects.loadOkButtonHolder.active == false
expect objects.loadCancelButton.active == true
click loadCancelButton
expect objects.loadDataPanel.active == false
)");
        } else {
            // The panel knows only that a slot exists and shows its time, so loading is offered.
            // The bad contents come to light after OK, and then the fail panel must show and
            // cloudLoadCheck must stay false.
            Play(R"(call ClickLoadData
waituntil objects.loadDataPanel.active == true timeout 300
expect objects.lastSaveText2.text == "2026-01-02 03:04:05"
click loadOkButton
waituntil objects.loadFailPanel.active == true timeout 300
expect objects.loadSuccessPanel.active == false
expect controller.cloudLoadCheck == false
)");
        }
        EXPECT_EQ(ReadAll(DataDir() + "/SaveFile.es3"), before);
    }
}

// The parameter becomes the end of the test's name, so a new value may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, GameOnServices, ::testing::Values("embedded", "remote"),
                         [](const auto& info) { return info.param; });

// ---- a server that is not there, or does not answer

class RemoteFailures : public DriverFixture {
protected:
    // Passes the given address as the services' URL and puts AT_START in front. The opening's wait
    // for pending calls therefore also waits for the failed sign-in to finish.
    ScriptRun Play(const std::string& script, const std::string& url) {
        ScriptRun run = RunScript(AT_START + script, {"--services", url}, [](App& app) {
            app.GetEngine().CreateObject("servicesProbe").AddComponent<ServicesProbe>();
        });
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
};

// Nothing listens on the port, so connections are refused. The game is still counted, but without
// a sign-in no report goes out: even when no call is pending and 3 more seconds have passed, the
// texts still say "Loading ranking". The cloud buttons end in the internet notice, not in the save
// or load fail panel, and the loading panel has to close each time.
TEST_F(RemoteFailures, SignInRefusedReportsNothingAndTheCloudShowsItsFailNotices) {
    Play(R"(expect log contains "Authentication failed"
expect services.signedIn == false
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
call ServicesProbe.EndGame 150
waituntil controller.playNumber_n == 1 timeout 30
waituntil services.pending == 0 timeout 300
wait 3
expect objects.gameoverRankText1.text == "Loading ranking"
expect objects.gameoverRankText2.text contains "."
expect controller.rankNumber_n == 100
waituntil objects.newRecordSkipButton.active == true timeout 30
click newRecordSkipButton
waituntil objects.skipButton.active == true timeout 30
click skipButton
waituntil objects.startPanel.active == true timeout 5
clickfor SettingPanelButton
clickfor SaveDataToCloudManual
expect objects.loadingPanel.active == true
waituntil objects.internetErrorPanel.active == true timeout 300
expect controller.manualCloudSaveCheck == false
expect objects.loadingPanel.active == false
expect objects.saveFailPanel.active == false
click internetErrorPanelOkButton
clickfor ClickLoadData
waituntil objects.internetErrorPanel.active == true timeout 300
expect objects.loadingPanel.active == false
expect objects.loadFailPanel.active == false
)",
         "http://127.0.0.1:" + std::to_string(purrfall::test::UnusedLoopbackPort()));
}

// The embedded services' database cannot be opened (its path is taken by a folder): every call answers
// as an unreachable server would, and the game plays on and counts its games.
TEST_F(RemoteFailures, AnEmbeddedDatabaseThatWillNotOpenFailsTheCallsAndTheGamePlaysOn) {
    // A folder with the database's name makes it impossible for SQLite to open the file. It has to
    // be there before the launch.
    std::filesystem::create_directories(DataDir() + "/services.db");
    // RunScript is called directly because Play would pass a server address and so replace the
    // embedded services.
    ScriptRun run = RunScript(
        AT_START + std::string(R"(expect log contains "Authentication failed"
expect services.backend == "embedded"
expect services.signedIn == false
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
call ServicesProbe.EndGame 150
waituntil controller.playNumber_n == 1 timeout 30
waituntil services.pending == 0 timeout 300
expect controller.bestScoreNumber_n == 150
expect services.signedIn == false
)"),
        {}, [](App& app) { app.GetEngine().CreateObject("servicesProbe").AddComponent<ServicesProbe>(); });
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The message may come on either stream, so both are searched.
    EXPECT_NE((run.out + run.err).find("The game services could not open their database"), std::string::npos)
        << run.out << run.err;
}

// The connectivity check comes first: a server that takes the connection and never answers is offline
// once the check's own time-out (the shipped one) has passed, whatever the requests' time-outs are.
TEST_F(RemoteFailures, AServerThatDoesNotAnswerIsOfflineForTheCloudButtons) {
    // Declared before the game runs and destroyed after it, so the port stays open throughout.
    SilentServer silent;
    std::filesystem::create_directories(DataDir());
    // The request limits are set as low as 300 ms with a single attempt, and they must not shorten
    // or replace the limit of the connectivity check.
    std::ofstream(DataDir() + "/config.json") << R"({"adverts": {"askConsent": false},
              "services": {"requestTimeoutMs": 300, "connectTimeoutMs": 300, "maxAttempts": 1}})";
    // Both buttons raise the loading panel first, and the notice replaces it once the check has
    // given up. It must be the internet notice: the save fail panel stays closed, as no save was
    // attempted.
    Play(R"(expect log contains "Authentication failed"
clickfor SettingPanelButton
clickfor SaveDataToCloudManual
expect objects.loadingPanel.active == true
waituntil objects.internetErrorPanel.active == true timeout 3000
expect objects.loadingPanel.active == false
expect objects.saveFailPanel.active == false
expect time.networkTimeCheck == false
click internetErrorPanelOkButton
clickfor ClickLoadData
expect objects.loadingPanel.active == true
waituntil objects.internetErrorPanel.active == true timeout 3000
expect objects.loadingPanel.active == false
)",
         "http://127.0.0.1:" + std::to_string(silent.port));
}

// A server that answers the check but sits on every other request: the screen is held no longer than
// the requests' configured time-out, then the fail notice shows while the requests are still out, and
// what they bring back later changes nothing.
TEST_F(RemoteFailures, TheCloudHoldsTheScreenNoLongerThanTheRequestTimeOut) {
    // The three locals are shared with the server's threads by reference, so they have to stay
    // alive until the serving thread has been joined.
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    httplib::Server server;
    // Registered before the catch-all GET below. The library tries its handlers in the order they
    // were added, so the other way round the health check would stall as well.
    server.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"status\": \"ok\"}", "application/json");
    });
    // Holds a request until the test sets done, and then answers 503. The limit of 60 seconds lets
    // the handler end even if that never happens.
    const auto stall = [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        released.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
        res.status = 503;
    };
    server.Post(".*", stall);
    server.Get(".*", stall);
    server.Put(".*", stall);
    // The port has to be bound before the thread starts, because the number is needed for the
    // game's command line. The loop after it waits until the server is really taking requests.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::filesystem::create_directories(DataDir());
    // Two attempts of 1.5 s each outlast the 1.5 s for which the screen may be held. So a call can
    // still be out when the notice shows, which is what the script checks with `services.pending >
    // 0`.
    std::ofstream(DataDir() + "/config.json") << R"({"adverts": {"askConsent": false},
              "services": {"requestTimeoutMs": 1500, "connectTimeoutMs": 1500, "maxAttempts": 2}})";
    // The health check succeeds, so the failure has to show as the save or load fail panel and not
    // as the internet notice. After the fail panels are closed, the script waits for the last
    // calls to end and checks that none of the four panels opens again.
    const ScriptRun run = RunScript(R"(waituntil objects.startButtonPanel.active == true timeout 8
waituntil time.checkRunning == false timeout 300
expect time.networkTimeCheck == true
waituntil services.pending == 0 timeout 3000
expect services.signedIn == false
wait 1
clickfor SettingPanelButton
clickfor SaveDataToCloudManual
expect objects.loadingPanel.active == true
waituntil objects.saveFailPanel.active == true timeout 3000
expect services.pending > 0
expect objects.loadingPanel.active == false
expect controller.manualCloudSaveCheck == false
expect log contains "ERROR Cloud save: the services did not answer in time"
click saveFailPanelOkButton
clickfor ClickLoadData
expect objects.loadingPanel.active == true
waituntil objects.loadFailPanel.active == true timeout 3000
expect services.pending > 0
expect objects.loadingPanel.active == false
expect log contains "ERROR Cloud load: the services did not answer in time"
click loadFailPanelOkButton
waituntil services.pending == 0 timeout 3000
expect objects.saveDataPanel.active == false
expect objects.loadDataPanel.active == false
expect objects.saveFailPanel.active == false
expect objects.loadFailPanel.active == false
)",
                                    {"--services", "http://127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    {
        // The flag is changed under the mutex, or a handler that had just found it false could
        // miss the wake-up and sleep out its 60 seconds.
        std::lock_guard lock(mutex);
        done = true;
    }
    released.notify_all();
    // Handlers are released before the server is stopped, since the serving thread cannot finish
    // while they still wait. The join must come last and cannot be left out: destroying a running
    // thread object ends the program.
    server.stop();
    serving.join();
}

// With the network switched off the notice is there straight after the call, with no wait in
// between, unlike the cases above where a real connection has to fail first.
TEST_F(RemoteFailures, OfflineTheCloudButtonsShowTheInternetNotice) {
    Play(R"(network off
call SaveDataToCloudManual
call ClickSaveData
expect objects.internetErrorPanel.active == true
expect controller.manualCloudSaveCheck == false
click internetErrorPanelOkButton
call ClickLoadData
expect objects.internetErrorPanel.active == true
)",
         "http://127.0.0.1:" + std::to_string(purrfall::test::UnusedLoopbackPort()));
}

// ---- a server with a certificate of its own authority (services.caFile)

class SelfSignedServer : public DriverFixture {};

TEST_F(SelfSignedServer, TheConnectivityCheckAndEveryRequestTrustTheConfiguredAuthority) {
    services_test::TempDir dir;
    const std::string cert = dir.Path() + "/cert.pem", key = dir.Path() + "/key.pem";
    // Makes a self-signed certificate, which is therefore its own authority and can serve as
    // caFile. The address is given as a subject alternative name because clients match an IP
    // address against that entry. `-nodes` leaves the key without a passphrase, so the server can
    // start unattended. The test needs the openssl tool on the path.
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout " +
                           key + " -out " + cert + " > /dev/null 2>&1")
                              .c_str()),
              0);
    services_test::ServerProcess tls(
        {"--db", "sqlite:" + dir.Path() + "/server.db", "--cert", cert, "--key", key, "--rate-limit", "0"});
    ASSERT_EQ(tls.Url().rfind("https://", 0), 0u);
    std::filesystem::create_directories(DataDir());
    std::ofstream(DataDir() + "/config.json")
        << nlohmann::json{{"adverts", {{"askConsent", false}}}, {"services", {{"caFile", cert}}}}.dump();
    // A first launch: the check of the server's health is the first request, then sign-in, then the cloud.
    const ScriptRun run = RunScript(R"(waituntil objects.startButtonPanel.active == true timeout 8
waituntil time.checkRunning == false timeout 300
expect time.networkTimeCheck == true
waituntil services.pending == 0 timeout 300
expect services.signedIn == true
call SaveDataToCloudManual
call ClickSaveData
waituntil objects.saveDataPanel.active == true timeout 300
click saveOkButton
waituntil objects.saveSuccessPanel.active == true timeout 300
)",
                                    {"--services", tls.Url()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The script passes only if the check succeeded in the end; this also rules out a failed
    // attempt before that.
    EXPECT_EQ(run.err.find("connectivity check failed"), std::string::npos) << run.err;

    // The same server without its authority: the check fails, as every other request does.
    std::ofstream(DataDir() + "/config.json") << R"({"adverts": {"askConsent": false}})";
    // The config was rewritten without caFile while the server keeps running, so the missing
    // authority is the only difference. The script passes when the check ends with false.
    const ScriptRun untrusted = RunScript(R"(waituntil objects.startButtonPanel.active == true timeout 8
waituntil time.checkRunning == false timeout 300
expect time.networkTimeCheck == false
)",
                                          {"--services", tls.Url()});
    EXPECT_EQ(untrusted.exitCode, 0) << untrusted.out << untrusted.err;
}

// ---- two games, one server

TEST(TwoGames, OnTwoDataFoldersSharingOneServerTheirRanksAgree) {
    services_test::TempDir dir;
    services_test::ServerProcess server({"--db", "sqlite:" + dir.Path() + "/server.db", "--rate-limit", "0"});
    // Borrows RunScript from the fixture inside a plain TEST. TestBody has to be defined because
    // it is pure virtual in the base. The framework does not run SetUp for this object, and each
    // game is given its own data folder.
    struct Runner : DriverFixture {
        void TestBody() override {}
        ScriptRun Game(const std::string& dataDir, const std::string& url, int score,
                       const std::string& checks) {
            return RunScript(std::string(AT_START) +
                                 "click normalPlayButton\n"
                                 "waituntil controller.gameStartCheck == true timeout 5\n"
                                 "call ServicesProbe.EndGame " +
                                 std::to_string(score) + "\n" + checks,
                             {"--data-dir", dataDir, "--services", url}, [](App& app) {
                                 app.GetEngine().CreateObject("servicesProbe").AddComponent<ServicesProbe>();
                             });
        }
    } runner;
    // Each folder holds its own sign-in, so the server sees two players. The third game uses the
    // first folder again and is the first player's second game.
    const std::string a = dir.Path() + "/a", b = dir.Path() + "/b";
    auto expectRun = [](const ScriptRun& run) { EXPECT_EQ(run.exitCode, 0) << run.out << run.err; };
    // Alone on the board the player is 1 of 1, which is the top 100 %. The next game's 180 points
    // then take first place of two: 50 %.
    expectRun(runner.Game(a, server.Url(), 150,
                          "waituntil objects.gameoverRankText1.text == \"Rank #1\" timeout 300\n"
                          "expect objects.gameoverRankText2.text == \"Top 100%\"\n"));
    expectRun(runner.Game(b, server.Url(), 180,
                          "waituntil objects.gameoverRankText1.text == \"Rank #1\" timeout 300\n"
                          "expect objects.gameoverRankText2.text == \"Top 50%\"\n"));
    // The first player's best stays 150, now second of two; both lists agree.
    expectRun(
        runner.Game(a, server.Url(), 120, R"(waituntil objects.gameoverRankText1.text == "Rank #2" timeout 300
expect objects.gameoverRankText2.text == "Top 100%"
call ShowLeaderBoardUI 1
waituntil objects.leaderboardRow2.active == true timeout 300
expect objects.leaderboardRow1Score.text == "180"
expect objects.leaderboardRow2Score.text == "150"
expect objects.leaderboardRow2Name.text == "You"
)"));
}

// ---- the pieces

TEST(Percentile, TheWorkedCases) {
    struct Case {
        std::int64_t rank, total;
        float percent;
    };
    // From 1 % up the percentage is cut to a whole number (37.9 gives 37), below that to one
    // decimal (0.57 gives 0.5). It never falls under 0.1: 1 of 20000 would be 0.005.
    for (const Case& c :
         {Case{3, 800, 0.3f}, Case{400, 800, 50.0f}, Case{1, 20000, 0.1f}, Case{379, 1000, 37.0f},
          Case{57, 10000, 0.5f}, Case{1, 1, 100.0f}, Case{1, 1000, 0.1f}}) {
        SCOPED_TRACE(std::to_string(c.rank) + " of " + std::to_string(c.total));
        // Compared as the text a player reads, so that tiny differences between float values do
        // not matter.
        EXPECT_EQ(ShortestDecimal(LeaderboardController::Percentile(c.rank, c.total)),
                  ShortestDecimal(c.percent));
    }
}

TEST(LeaderboardRows, TheFirstEntriesThenAGapThenTheEntriesAroundThePlayer) {
    // The score falls as the rank rises, as on a real board: rank 1 has 99 and rank 40 has 60.
    auto entry = [](std::int64_t rank) {
        return gs::BoardEntry{rank, "p" + std::to_string(rank), "", 100 - rank};
    };
    std::vector<gs::BoardEntry> top, near, overlapping;
    for (int r = 1; r <= 10; ++r) top.push_back(entry(r));
    for (int r = 40; r <= 46; ++r) near.push_back(entry(r));
    for (int r = 8; r <= 14; ++r) overlapping.push_back(entry(r));
    // Ten leading entries, one row for the gap and seven around the player make 18.
    const auto apart = LeaderboardPanelController::Merge(top, near);
    ASSERT_EQ(apart.size(), 18u);
    EXPECT_EQ(apart[10].rank, 0);  // the gap
    EXPECT_EQ(apart[11].rank, 40);
    // Ranks 8 to 10 are in both lists and must appear once, so 10 + 7 - 3 = 14. The ranks run on
    // from 10 to 11, so no gap row is put in.
    const auto joined = LeaderboardPanelController::Merge(top, overlapping);
    ASSERT_EQ(joined.size(), 14u);
    for (std::size_t i = 0; i < joined.size(); ++i) EXPECT_EQ(joined[i].rank, std::int64_t(i + 1));
    // In mode 4 the value is a time in milliseconds: 95432 is 1 minute and 35.432 seconds. Minutes
    // do not turn into hours, so 3725001 reads 62:05.001. In mode 1 the number is shown as it is.
    EXPECT_EQ(LeaderboardPanelController::ScoreText(95432, 4), "1:35.432");
    EXPECT_EQ(LeaderboardPanelController::ScoreText(3725001, 4), "62:05.001");
    EXPECT_EQ(LeaderboardPanelController::ScoreText(95432, 1), "95432");
}

TEST(CloudPayload, EncryptAndDecryptRoundTripAndRefuseWhatIsNotTheirs) {
    // The lengths cover no text at all, a text of one or two cipher blocks and one of many blocks.
    for (const std::string& text :
         {std::string(), std::string("{\"CoinNumber\": 200}"), std::string(5000, 'x')}) {
        const std::string payload = CloudCrypto::Encrypt(text, "PurrfallCS");
        EXPECT_EQ(CloudCrypto::Decrypt(payload, "PurrfallCS"), text);
    }
    // Only the first 16 bytes of a long passphrase count.
    EXPECT_EQ(CloudCrypto::Decrypt(CloudCrypto::Encrypt("cats", "0123456789abcdefTAIL"), "0123456789abcdef"),
              "cats");
    // A wrong passphrase gives no value at all, not garbled text, so a caller can tell the failure
    // from a save.
    EXPECT_FALSE(
        CloudCrypto::Decrypt(CloudCrypto::Encrypt("a longer text of cats", "PurrfallCS"), "OtherPhrase"));
    // "QUJD" is proper Base64 but gives three bytes, which is no whole cipher block. The others
    // break the encoding itself: a foreign character, a length that is not a multiple of four,
    // padding in the middle, a space.
    for (const char* bad : {"not base64!", "QUJD", "QUJDRA=", "QU=JDRA=", "QUJD RA=="})
        EXPECT_FALSE(CloudCrypto::Decrypt(bad, "PurrfallCS")) << bad;
    // Four bytes fill one group of three and leave one over, so the text ends in two padding
    // signs.
    EXPECT_EQ(CloudCrypto::DecodeBase64("QUJDRA=="), "ABCD");
    EXPECT_EQ(CloudCrypto::EncodeBase64("ABCD"), "QUJDRA==");
}

class OpenSslTool : public DriverFixture {};

TEST_F(OpenSslTool, TheSlotPayloadDecryptsToTheSaveFilesExactText) {
    // Saves through the game's own panels and then prints the payload, so that an independent tool
    // can be set against the game's encryption.
    const ScriptRun run = RunScript(std::string(AT_START) + R"(call SaveDataToCloudManual
call ClickSaveData
waituntil objects.saveDataPanel.active == true timeout 300
click saveOkButton
waituntil objects.saveSuccessPanel.active == true timeout 300
print gameServices.cloudSaveText
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A string is printed as JSON, in quotes, so it is parsed to get the bare payload.
    std::string payload = nlohmann::json::parse(run.out).get<std::string>();
    const std::string payloadFile = TempPath("payload.txt");
    std::ofstream(payloadFile, std::ios::binary) << payload;
    // "PurrfallCS" in 16 bytes, zero-filled, is both key and IV.
    const std::string hex = "5075727266616c6c4353000000000000";
    // `-A` tells openssl to take the Base64 as one long line, which is how the payload is written.
    // No padding option is given, so the tool expects and removes its standard padding.
    const std::string command =
        "openssl enc -d -aes-128-cbc -K " + hex + " -iv " + hex + " -base64 -A -in " + payloadFile;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string plain;
    char buffer[4096];
    // fread may return less than a full buffer, so exactly n bytes are appended each time. It
    // returns 0 at the end of the output.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) plain.append(buffer, n);
    // openssl exits with an error when the key or the padding does not fit, so the status is
    // checked as well as the text.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(plain, ReadAll(DataDir() + "/SaveFile.es3"));
}

}  // namespace
}  // namespace purrfall::test
