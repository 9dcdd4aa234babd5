/*
 * Brings the game up when the scene loads and reacts when the app leaves for the background and
 * returns. Construction sizes the decoration tables; Awake then claims the instance, finds the
 * sibling components, binds the scene objects and finally asks for the saved data. The game's
 * state comes from the same GameData that GameLifecycle is built on. Pausing is handed on to
 * GameLifecycle and ball lookups to BallSpawner, each skipped when that sibling is absent.
 */
#include "game/MainController.h"
#include "game/CloudSaveLink.h"
#include "game/ConcernLinks.h"
#include "game/DecorationLink.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "game/MergeController.h"
#include "game/ModeController.h"
#include "game/SaveDataLink.h"
#include "game/SceneHelpers.h"
#include "shared/AnalyticsController.h"

#include <fmt/format.h>

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/Log.h"
#include "localization/Localization.h"
#include "services/Configuration.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveFile.h"
#include "storage/SettingsStore.h"
#include "tween/Tween.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Camera.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {}  // namespace

MainController::MainController(GameData& data)
    : wallet(data.wallet),
      player(data.player),
      preferences(data.preferences),
      decorations(data.decorations),
      statistics(data.statistics),
      play(data.play),
      gameTimeScale(data.rules.gameTimeScale),
      speedModeDropTime(data.rules.speedModeDropTime),
      minModeTime(data.rules.minModeTime),
      scoreModeGoalScore(data.rules.scoreModeGoalScore),
      ballPool(data.ballPool),
      ballGravityScale(data.rules.ballGravityScale),
      currentBall(data.balls.currentBall),
      lastFallingBall(data.balls.lastFallingBall),
      gameMaxBall(data.balls.gameMaxBall),
      gameMaxBallNumber(data.balls.gameMaxBallNumber),
      nowBallNumber(data.balls.nowBallNumber),
      nextBallNumber(data.balls.nextBallNumber),
      ballSerialNumber(data.balls.ballSerialNumber),
      lastMergeBallID1(data.balls.lastMergeBallID1),
      lastMergeBallID2(data.balls.lastMergeBallID2) {
    // The tables get their sizes here, filled with zeros for the flat ones, because Awake later
    // has the saved data loaded. Each slot has one row per cat, while the row length differs from
    // slot to slot with catAccNumbers.
    for (std::size_t slot = 0; slot < Decorations::SLOT_COUNT; ++slot) {
        decorations.catAccData[slot] = IntGrid(catBallNumber, catAccNumbers[slot]);
        decorations.catAccNowNumber[slot].assign(catBallNumber, 0);
    }
    decorations.backgroundColorData.assign(backgroundColorNumber, 0);
    decorations.backgroundData.assign(backgroundNumber, 0);
}

// Minutes are not turned into hours and seconds are padded to two digits: 125 gives 2:05 and 3661
// gives 61:01.
std::string MinutesSeconds(int totalSeconds) {
    return fmt::format("{:d}:{:02d}", totalSeconds / 60, totalSeconds % 60);
}

// ---- start-up, when the scene loads

void MainController::Awake() {
    // A controller that cannot claim the instance stops here, with no siblings found and no scene
    // objects bound.
    if (!ClaimInstance(*this)) return;
    outreach = Object().GetComponent<OutreachLink>();
    settings = Object().GetComponent<SettingsLink>();
    leaderboards = Object().GetComponent<LeaderboardLink>();
    saveData = Object().GetComponent<SaveDataLink>();
    cloudSave = Object().GetComponent<CloudSaveLink>();
    decoration = Object().GetComponent<DecorationLink>();
    modes = Object().GetComponent<ModeController>();
    spawner = Object().GetComponent<BallSpawner>();
    merging = Object().GetComponent<MergeController>();
    lifecycle = Object().GetComponent<GameLifecycle>();
    // Binding has to come before NoteInstallAndVersion, which writes to the version label found
    // here.
    BindScene();
    PublishState();
    Screen& screen = Screen::Of(GetEngine());
    screenWidth = float(screen.Width());
    screenHeight = float(screen.Height());
    NoteInstallAndVersion();
    if (settings) settings->CheckHaptics();
    // Comes last, when the scene refs and the screen size are already in place.
    if (saveData) saveData->LoadSaveData();
}

void MainController::OnDestroy() {
    ReleaseInstance(*this);
}

void MainController::BindScene() {
    SceneRefs scene(GetEngine(), *this);
    for (GameMode mode : ALL_MODES)
        for (int k = 0; k < 2; ++k)
            topScoreTexts[mode][std::size_t(k)] =
                scene.Get<Label>(std::string(ModeName(mode)) + "TopScoreText" + std::to_string(k + 1));
    PURRFALL_BIND_LABEL(headerCoinText);
    PURRFALL_BIND_LABEL(versionText);
    PURRFALL_BIND_OBJECT(mainHeaderPanel);
    PURRFALL_BIND_OBJECT(startPanel);
    PURRFALL_BIND_OBJECT(playHeaderPanel);
    PURRFALL_BIND_OBJECT(playAgainPanel);
    PURRFALL_BIND_OBJECT(LockButtonEffectPanel);
    PURRFALL_BIND_OBJECT(settingPanel);

    // The marks of switches that later screens add; found when the scene has them.
    Engine& engine = GetEngine();
    // Returns an empty ref for an object the scene lacks, so each of these six has to be tested
    // before use.
    auto optional = [&](const char* name) { return Ref<GameObject>(engine.FindByName(name)); };
    guidelineButtonXImage = optional("guidelineButtonXImage");
    PguidelineButtonXImage = optional("PguidelineButtonXImage");
    guideLine = optional("guideLine");
    languagePanel = optional("languagePanel");
    exitPanel = optional("exitPanel");
    loadingPanel = optional("loadingPanel");
}

void MainController::NoteInstallAndVersion() {
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    const std::string version = PURRFALL_VERSION;
    // Writes the version when none is stored or the stored one differs, so an unchanged install
    // leaves the key alone.
    if (!settings.HasKey("CurrentVersion") || settings.GetString("CurrentVersion", "") != version)
        settings.SetString("CurrentVersion", version);
    SetText(versionText_Text, "v " + version);
    // With the install mark and the cloud-save switch the other concerns set as they woke.
    settings.Flush();
}

// ---- start-up, before the first frame

// ---- the per-frame loop

// ---- the balls' side and the pause, for the driver's hooks and the app's notifications

void MainController::PauseGame() {
    if (lifecycle) lifecycle->PauseGame();
}
// Gives null when there is no spawner, so callers must test the result.
BallController* MainController::BallOf(ObjectHandle handle) const {
    return spawner ? spawner->BallOf(handle) : nullptr;
}

// ---- app notifications

void MainController::OnApplicationPause(bool paused) {
    // The backup is made on the way out, because the system may end a background app without
    // waking it again. The mark set here tells the later call that this was a real return.
    if (paused) {
        GetEngine().Service<SaveDataStore>().Backup();
        play.appPausedCheck = true;
        return;
    }
    // Back from the background: a running game waits on the pause panel.
    if (play.appPausedCheck && play.gameStartCheck) PauseGame();
    // Cleared even when no game was running, so an old absence cannot pause a game started later.
    play.appPausedCheck = false;
}

}  // namespace purrfall
