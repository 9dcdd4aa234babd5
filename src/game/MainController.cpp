#include "game/MainController.h"
#include "game/AdvertsLink.h"
#include "game/ConcernLinks.h"
#include "game/DecorationLink.h"
#include "game/GameData.h"
#include "game/ItemsLink.h"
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
#include "ui/Camera.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
float Seconds(Clock c) {
    return float(c.count()) / 1000.0f;
}

void SetAnchored(GameObject* object, Vec2 position) {
    if (!object) return;
    if (auto* rect = object->GetComponent<RectTransform>()) rect->SetAnchoredPosition(position);
}

}  // namespace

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
    for (std::size_t slot = 0; slot < Decorations::SLOT_COUNT; ++slot) {
        decorations.catAccData[slot] = IntGrid(catBallNumber, catAccNumbers[slot]);
        decorations.catAccNowNumber[slot].assign(catBallNumber, 0);
    }
    decorations.backgroundColorData.assign(backgroundColorNumber, 0);
    decorations.backgroundData.assign(backgroundNumber, 0);

    RegisterMethod("StartCatEffect1", &MainController::StartCatEffect1);
    RegisterMethod("StartCatEffect2", &MainController::StartCatEffect2);
    RegisterMethod("StartCatEffect3", &MainController::StartCatEffect3);
    RegisterMethod("PlayAgainCloseButton", &MainController::PlayAgainCloseButton);
    RegisterServicesMethods();
}

std::string MinutesSeconds(int totalSeconds) {
    return fmt::format("{:d}:{:02d}", totalSeconds / 60, totalSeconds % 60);
}

// ---- start-up, when the scene loads

void MainController::Awake() {
    if (!ClaimInstance(*this)) return;
    outreach = Object().GetComponent<OutreachLink>();
    settings = Object().GetComponent<SettingsLink>();
    leaderboards = Object().GetComponent<LeaderboardLink>();
    items = Object().GetComponent<ItemsLink>();
    adverts = Object().GetComponent<AdvertsLink>();
    saveData = Object().GetComponent<SaveDataLink>();
    decoration = Object().GetComponent<DecorationLink>();
    modes = Object().GetComponent<ModeController>();
    spawner = Object().GetComponent<BallSpawner>();
    merging = Object().GetComponent<MergeController>();
    BindScene();
    BindLifecycle();
    AwakeServices();
    PublishState();
    Screen& screen = Screen::Of(GetEngine());
    screenWidth = float(screen.Width());
    screenHeight = float(screen.Height());
    NoteInstallAndVersion();
    if (settings) settings->CheckHaptics();
    if (saveData) saveData->LoadSaveData();
}

void MainController::OnDestroy() {
    ReleaseInstance(*this);
}

void MainController::BindScene() {
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_LABEL(ingameScoreText1);
    PURRFALL_BIND_LABEL(ingameScoreText2);
    for (GameMode mode : ALL_MODES)
        for (int k = 0; k < 2; ++k)
            topScoreTexts[mode][std::size_t(k)] =
                scene.Get<Label>(std::string(ModeName(mode)) + "TopScoreText" + std::to_string(k + 1));
    PURRFALL_BIND_LABEL(headerCoinText);
    PURRFALL_BIND_LABEL(versionText);

    PURRFALL_BIND_OBJECT(logoPanel);
    PURRFALL_BIND_OBJECT(titlePanel);
    PURRFALL_BIND_OBJECT(titleCatImage1);
    PURRFALL_BIND_OBJECT(titleCatImage2);
    PURRFALL_BIND_OBJECT(titleCatImage3);
    PURRFALL_BIND_OBJECT(mainHeaderPanel);
    PURRFALL_BIND_OBJECT(mainHeaderInfoPanel);
    PURRFALL_BIND_OBJECT(mainFooterPanel);
    PURRFALL_BIND_OBJECT(mainFooterInfoPanel);
    PURRFALL_BIND_OBJECT(startPanel);
    PURRFALL_BIND_OBJECT(startTitleImage);
    PURRFALL_BIND_OBJECT(startTitleCatImage1);
    PURRFALL_BIND_OBJECT(startTitleCatImage2);
    PURRFALL_BIND_OBJECT(startTitleCatImage3);
    PURRFALL_BIND_OBJECT(startTitleCatEffect1);
    PURRFALL_BIND_OBJECT(startTitleCatEffect2);
    PURRFALL_BIND_OBJECT(startTitleCatEffect3);
    PURRFALL_BIND_OBJECT(startButtonPanel);
    PURRFALL_BIND_OBJECT(transitionPanel);

    PURRFALL_BIND_OBJECT(playHeaderPanel);
    PURRFALL_BIND_OBJECT(playHeaderInfoPanel);
    PURRFALL_BIND_OBJECT(ingameTopLeftPanel);
    PURRFALL_BIND_OBJECT(playFooterPanel);
    PURRFALL_BIND_OBJECT(playFooterInfoPanel);
    PURRFALL_BIND_OBJECT(leftTimePanel);
    PURRFALL_BIND_LABEL(leftTimeText2);
    PURRFALL_BIND_LABEL(leftTimeText3);
    countImage = scene.Get<Image>("countImage");
    PURRFALL_BIND_OBJECT(playAgainPanel);
    PURRFALL_BIND_LABEL(playAgainCountText);
    playAgainCountImage = scene.Get<Image>("playAgainCountImage");

    PURRFALL_BIND_OBJECT(LockButtonEffectPanel);
    PURRFALL_BIND_OBJECT(settingPanel);

    // The marks of switches that later screens add; found when the scene has them.
    Engine& engine = GetEngine();
    auto optional = [&](const char* name) { return Ref<GameObject>(engine.FindByName(name)); };
    guidelineButtonXImage = optional("guidelineButtonXImage");
    PguidelineButtonXImage = optional("PguidelineButtonXImage");
    guideLine = optional("guideLine");
    languagePanel = optional("languagePanel");
    exitPanel = optional("exitPanel");
    loadingPanel = optional("loadingPanel");
}

void MainController::After(float delay, std::function<void()> action) {
    StartSequence(AfterSequence(delay, std::move(action)));
}

Sequence MainController::AfterSequence(float delay, std::function<void()> action) {
    co_await WaitPool::Seconds(delay);
    action();
}

void MainController::NoteInstallAndVersion() {
    SettingsStore& settings = Settings();
    const std::string version = PURRFALL_VERSION;
    if (!settings.HasKey("CurrentVersion") || settings.GetString("CurrentVersion", "") != version)
        settings.SetString("CurrentVersion", version);
    SetText(versionText_Text, "v " + version);
    if (!settings.HasKey("CloudSave")) {
        settings.SetInt("CloudSave", 0);
        cloudSaveCheck = false;
    } else {
        cloudSaveCheck = settings.GetInt("CloudSave", 0) == 1;
    }
    settings.Flush();
    cloudSavePassphrase = Configuration::Of(GetEngine()).GetString("cloudSave.passphrase", "");
}

// ---- start-up, before the first frame

void MainController::Start() {
    for (auto* panel : {logoPanel.Get(), titlePanel.Get(), startPanel.Get()})
        if (panel) panel->SetActive(true);
    if (LockButtonEffectPanel) LockButtonEffectPanel->SetActive(false);
    SetAnchored(mainHeaderInfoPanel.Get(), {0, 400});
    SetAnchored(mainFooterInfoPanel.Get(), {0, -550});
    for (auto* hidden : {mainHeaderPanel.Get(), mainFooterPanel.Get(), startTitleCatEffect1.Get(),
                         startTitleCatEffect2.Get(), startTitleCatEffect3.Get(), startButtonPanel.Get()})
        if (hidden) hidden->SetActive(false);

    WriteBestLabels();

    SetAnchored(playHeaderInfoPanel.Get(), {0, 600});
    SetAnchored(playFooterInfoPanel.Get(), {0, -600});
    for (auto* hidden :
         {playHeaderPanel.Get(), playFooterPanel.Get(), leftTimePanel.Get(), playAgainPanel.Get(),
          settingPanel.Get(), languagePanel.Get(), exitPanel.Get(), loadingPanel.Get()})
        if (hidden) hidden->SetActive(false);

    StartSequence(OpeningAnimation());
}

void MainController::WriteBestLabels() {
    for (GameMode mode : ALL_MODES) {
        const ModeStatistics& stats = statistics[mode];
        std::string text = "TOP " + std::to_string(stats.bestScoreNumber);
        // Score mode's best is a time, and none before its first game.
        if (mode == GameMode::Score)
            text =
                stats.playNumber > 0 ? "TOP " + MinutesSeconds(stats.bestTimeNumber) : std::string("TOP -");
        for (const Ref<Label>& label : topScoreTexts[mode]) SetText(label, text);
    }
}

Sequence MainController::OpeningAnimation() {
    Engine& engine = GetEngine();
    TweenManager& tweens = TweenManager::Of(engine);
    SoundManager* sound = SoundManager::instance;
    auto pop = [&](GameObject* o, float scale, float duration) {
        if (o) tweens.Scale(*o, {scale, scale, 1}, duration).SetEase(Ease::OutBack);
    };

    co_await WaitPool::Seconds(0.05f);
    if (sound) sound->LogoSound();
    co_await WaitPool::Seconds(1.45f);

    if (logoPanel) logoPanel->SetActive(false);
    if (leaderboards) leaderboards->SignInAtStart();
    pop(titleCatImage1.Get(), 1.0f, 0.35f);
    if (sound) sound->PopSound(0.0f);
    co_await WaitPool::Seconds(0.4f);
    pop(titleCatImage2.Get(), 1.0f, 0.35f);
    if (sound) sound->PopSound(0.05f);
    co_await WaitPool::Seconds(0.4f);
    pop(titleCatImage3.Get(), 1.0f, 0.35f);
    if (sound) sound->PopSound(0.05f);
    co_await WaitPool::Seconds(0.75f);

    Graphic* curtain = transitionPanel ? transitionPanel->GetComponent<Graphic>() : nullptr;
    if (curtain) ui::Fade(*curtain, 1.0f, 0.15f).SetEase(Ease::OutQuart);
    co_await WaitPool::Seconds(0.15f);

    if (titlePanel) titlePanel->SetActive(false);
    if (curtain) ui::Fade(*curtain, 0.0f, 0.15f).SetEase(Ease::InQuart);
    if (sound) sound->BgSfxStart(0);
    co_await WaitPool::Seconds(0.15f);

    if (startTitleImage)
        tweens.Scale(*startTitleImage, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.15f);
    co_await WaitPool::Seconds(0.5f);

    StartCatEffect1();
    co_await WaitPool::Seconds(0.25f);
    StartCatEffect2();
    co_await WaitPool::Seconds(0.275f);
    StartCatEffect3();
    co_await WaitPool::Seconds(0.5f);

    OpeningFinished();
}

void MainController::OpeningFinished() {
    auto slideIn = [&](GameObject* bar, GameObject* info, Vec2 to) {
        if (bar) bar->SetActive(true);
        if (info)
            if (auto* rect = info->GetComponent<RectTransform>())
                ui::AnchorMove(*rect, to, 0.25f).SetEase(Ease::OutBack);
    };
    slideIn(mainHeaderPanel.Get(), mainHeaderInfoPanel.Get(), {0, 0});
    slideIn(mainFooterPanel.Get(), mainFooterInfoPanel.Get(), {0, -175});
    if (startButtonPanel) startButtonPanel->SetActive(true);
    if (modes) {
        modes->PlayModeOpen();
        modes->PlayModeButton(1);
        modes->EnterModeButtons();
    }
    if (adverts) adverts->ShortcutAdButtons();
}

// ---- the per-frame loop

void MainController::Update() {
    UpdateClocks();
    // Over a game the main header's coin total appears only on the offers (play again, the in-game shop);
    // the plates under it step aside while it shows.
    if (const GameObject* header = mainHeaderPanel.Get())
        if (ingameTopLeftPanel && ingameTopLeftPanel->ActiveSelf() == header->ActiveSelf())
            Show(ingameTopLeftPanel, !header->ActiveSelf());
}

Clock MainController::TakeFrameClock(double seconds) {
    const double ms = std::max(0.0, seconds) * 1000.0 + clockCarryMs;
    const double whole = std::floor(ms);
    clockCarryMs = ms - whole;
    return Clock(static_cast<Clock::rep>(whole));
}

void MainController::UpdateClocks() {
    const Time& time = GetEngine().GetTime();
    // One share for every clock of this frame: they all tick the same whole milliseconds.
    const Clock frame = TakeFrameClock(time.unscaledDeltaTime);
    if (play.gameStartCheck) {
        if (float(playTimeSum) != play.playTime) playTimeSum = play.playTime;
        playTimeSum += double(frame.count()) / 1000.0;
        play.playTime = float(playTimeSum);
        if (spawner) spawner->NoteFrame(time.deltaTime);

        if (play.gameModeNumber == GameMode::Score) {
            if (play.playTime < 3600.0f) {
                const std::string shown = MinutesSeconds(int(play.playTime));
                SetText(ingameScoreText1_Text, shown);
                SetText(ingameScoreText2_Text, shown);
            } else {
                SetText(ingameScoreText1_Text, "59:59");
                SetText(ingameScoreText2_Text, "59:59");
                play.gameStartCheck = false;
                GameOver({}, GameOverCause::Ended);
            }
        }
        if (play.gameModeNumber == GameMode::Min && play.gameStartCheck) {
            if (play.leftTime >= Clock(0)) {
                play.leftTime -= frame;
                // A clock just below zero still reads 0:00 until the next frame ends the game.
                SetText(leftTimeText3_Text, MinutesSeconds(std::max(0, int(play.leftTime.count() / 1000))));
                SetFill(countImage, Seconds(play.leftTime) / float(minModeTime));
            } else {
                SetText(leftTimeText3_Text, "0:00");
                SetFill(countImage, 0.0f);
                play.gameStartCheck = false;
                GameOver({}, GameOverCause::Ended);
            }
        }
        if (play.gameModeNumber == GameMode::Speed && play.gameStartCheck && play.speedModeBallDropCheck) {
            play.leftTime -= frame;
            SetFill(countImage, Seconds(play.leftTime) / speedModeDropTime);
            const float left = Seconds(play.leftTime);
            if (left <= 0.0f) {
                SetText(leftTimeText2_Text, "0");
                SetFill(countImage, 0.0f);
                play.gameStartCheck = false;
                GameOver(currentBall, GameOverCause::DropClock);
            } else if (left >= 2.0f) {
                SetText(leftTimeText2_Text, "3");
            } else if (left >= 1.5f) {
                SetText(leftTimeText2_Text, "2");
            } else if (left >= 1.0f) {
                SetText(leftTimeText2_Text, "1");
            } else if (left >= 0.5f) {
                SetText(leftTimeText2_Text, "0");
            }
        }
    }

    // The offer's six seconds wait while its advert shows.
    if (play.playAgainCheck && !(adverts && adverts->AdShowing())) {
        if (play.playAgainLeftTime >= Clock(0)) {
            play.playAgainLeftTime -= frame;
            SetText(playAgainCountText_Text,
                    std::to_string(std::max<long long>(0, play.playAgainLeftTime.count() / 1000)));
            SetFill(playAgainCountImage, Seconds(play.playAgainLeftTime) / 6.0f);
        } else {
            SetText(playAgainCountText_Text, "0");
            SetFill(playAgainCountImage, 0.0f);
            if (AnalyticsController::instance)
                AnalyticsController::instance->PlayAgain(ModeNumber(play.gameModeNumber), -1);
            play.playAgainCheck = false;
            PlayAgainCloseButton();
        }
    }
}

// ---- the balls' side

void MainController::MakeGuideLine() {
    if (spawner) spawner->MakeGuideLine();
}
void MainController::AttachGuideLine(GameObject& ball) {
    if (spawner) spawner->AttachGuideLine(ball);
}
void MainController::DetachGuideLine() {
    if (spawner) spawner->DetachGuideLine();
}
BallController* MainController::BallOf(ObjectHandle handle) const {
    return spawner ? spawner->BallOf(handle) : nullptr;
}
void MainController::PopBallAway(GameObject& ball) {
    if (merging) merging->PopBallAway(ball);
}

// ---- app notifications

void MainController::OnApplicationPause(bool paused) {
    if (paused) {
        GetEngine().Service<SaveDataStore>().Backup();
        play.appPausedCheck = true;
        return;
    }
    // Back from the background: a running game waits on the pause panel.
    if (play.appPausedCheck && play.gameStartCheck) PauseGame();
    play.appPausedCheck = false;
}

void MainController::OnApplicationQuit() {
    if (!cloudLoadCheck) GetEngine().Service<SaveDataStore>().Backup();
}

}  // namespace purrfall
