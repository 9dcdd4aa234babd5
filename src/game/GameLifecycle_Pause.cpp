// Pause, resume and leaving a game from the pause panel: the retry and the way back to the start panel, with
// the game's coins paid and the play screen put away.
#include <fmt/format.h>
#include <algorithm>
#include <climits>
#include <utility>
#include "LifecycleMoves.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/AdvertsLink.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/CloudSaveLink.h"
#include "game/ConcernLinks.h"
#include "game/DangerousAreaController.h"
#include "game/GameLifecycle.h"
#include "game/MergeController.h"
#include "game/ModeController.h"
#include "game/ResourcesLink.h"
#include "game/SceneHelpers.h"
#include "game/StartLineController.h"
#include "localization/Localization.h"
#include "physics/Rigidbody2D.h"
#include "services/Haptics.h"
#include "shared/AnalyticsController.h"
#include "shared/SaveDataStore.h"
#include "tween/Tween.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/MotionPreference.h"
#include "ui/ParticleSystem.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// Handles pausing, resuming and quitting a game to the start panel. Pausing stops both the time
// scale and play.gameStartCheck, and resuming restores both. RetryGame leaves for good: it locks
// out a second call, pays the coins, and starts a coroutine that pops the cats, empties the pool
// and swaps panels behind the transition curtain. The result screens share the coin payment, the
// hiding of the play screen and the return of the start panel.
const char* const MODE_TITLE[] = {"Basic_NormalMode_Title", "Basic_SpeedMode_Title", "Basic_MinMode_Title",
                                  "Basic_ScoreMode_Title"};
// Must keep the order of MODE_TITLE, since one index reads both tables.
const char* const MODE_PAUSE[] = {"Basic_NormalMode_Description_Pause", "Basic_SpeedMode_Description_Pause",
                                  "Basic_MinMode_Description_Pause", "Basic_ScoreMode_Description_Pause"};
}  // namespace

// ---- pause, resume and leaving

void GameLifecycle::PauseGame() {
    // Also turns away a second pause, which would find the discover panel already hidden and
    // forget that it has to come back.
    if (!play.gameStartCheck) return;
    play.gameStartCheck = false;
    GetEngine().SetTimeScale(0.0f);
    // One panel at a time, the newer on top: a new cat on show waits behind the pause and comes back after.
    discoverHeldCheck = Shown(ballDiscoverPanel);
    if (discoverHeldCheck) ballDiscoverPanel->SetActive(false);
    Show(pausePanel, true);
    // Mode numbers count from 1, the tables from 0: number 3 reads entry 2, min mode. The clamp
    // gives any number outside 1 to 4 the nearest entry instead of reading past the table.
    const int index = std::clamp(ModeNumber(play.gameModeNumber), 1, 4) - 1;
    SetText(pauseGameModeTitleText, Translate(MODE_TITLE[index]));
    SetText(pauseGameModeDescriptionText, Translate(MODE_PAUSE[index]));
}

void GameLifecycle::ResumeGame() {
    Show(pausePanel, false);
    // The exchange reads the flag and clears it in one step, so the panel returns once per pause.
    if (std::exchange(discoverHeldCheck, false) && ballDiscoverPanel) ballDiscoverPanel->SetActive(true);
    GetEngine().SetTimeScale(rules.gameTimeScale);
    play.gameStartCheck = true;
}

void GameLifecycle::RetryGame() {
    // The exit runs over several seconds; this flag keeps another press from starting a second
    // one.
    if (play.gameoverStartCheck) return;
    if (AnalyticsController::instance)
        AnalyticsController::instance->PlayEnd(ModeNumber(play.gameModeNumber), 1);
    GetEngine().SetTimeScale(rules.gameTimeScale);
    Show(pausePanel, false);
    // The held discover panel is dropped with the game rather than brought back.
    discoverHeldCheck = false;
    if (Button* pause = pauseButton.Get()) pause->interactable = false;
    SlideTo(playFooterInfoPanel.Get(), {0, -600}, 0.15f, Ease::InQuart);
    play.gameStartCheck = false;
    play.gameoverStartCheck = true;
    spawner->CancelSpawn();
    if (GameObject* panel = leftTimePanel.Get()) TweenManager::Of(GetEngine()).Kill(panel->Handle());
    if (Image* clock = countImage.Get()) clock->color = {1, 1, 1, 1};
    Show(dangerousArea, false);
    FadeStartLine(1.0f, 0.1f, 0.15f);
    HideGuideLine();
    // The payment stands first so that coins are credited even without a cloud link; the save
    // follows only if this call paid.
    if (CreditGameCoins() && cloud) cloud->SaveAfterGame();
    StartSequence(QuitGameProcess());
}

// Pays once per game, however many exits reach it, and returns true only to the call that paid.
// Doubling is done in long long: 1,500,000,000 coins become 3,000,000,000, which the clamp holds
// at INT_MAX where int would overflow.
bool GameLifecycle::CreditGameCoins() {
    if (play.gameCoinPaidCheck) return false;
    play.gameCoinPaidCheck = true;
    // Twice the game's coins, held at the wallet's limit.
    if (resources) resources->AddCoins(int(std::clamp<long long>(2LL * play.gameCoinNumber, 0, INT_MAX)));
    SaveDataStore::Of(GetEngine()).WriteInt("CoinNumber", wallet.coinNumber);
    return true;
}

void GameLifecycle::HidePlayScreen() {
    for (auto* hidden : {startLine.Get(), playHeaderPanel.Get(), playFooterPanel.Get(), playCoverPanel.Get()})
        if (hidden) hidden->SetActive(false);
    ShowPauseButton(false);
}

Sequence GameLifecycle::QuitGameProcess() {
    Engine& engine = GetEngine();
    SimulateBalls(engine, ballPool, false);
    co_await WaitPool::Seconds(1.0f);

    if (Sound()) Sound()->BgSfxStop();
    // A copy, because the pool may change during the waits and invalidate an iterator into it.
    const std::vector<ObjectHandle> balls = ballPool;
    for (auto it = balls.rbegin(); it != balls.rend(); ++it) {
        GameObject* ball = engine.Get(*it);
        if (!ball || !ball->ActiveInHierarchy()) continue;
        co_await WaitPool::Seconds(0.07f);
        // Looked up again after the wait, as the cat may have been destroyed in those 0.07
        // seconds.
        if ((ball = engine.Get(*it))) merging->PopBallAway(*ball);
    }
    // Goes through the pool itself, not the copy, so inactive cats skipped above and any added
    // meanwhile are destroyed too.
    for (ObjectHandle h : ballPool) engine.Destroy(h);
    ballPool.clear();
    engine.SetTimeScale(1.0f);
    co_await WaitPool::Seconds(0.5f);

    SlideTo(playHeaderInfoPanel.Get(), {0, 600}, 0.5f, Ease::InQuart);
    co_await WaitPool::Seconds(1.0f);

    Show(playHeaderPanel, false);
    Show(playFooterPanel, false);
    ShowPauseButton(false);
    FadePanel(transitionPanel.Get(), 1.0f, 0.15f, Ease::OutQuart);
    co_await WaitPool::Seconds(0.15f);

    ShowStartPanelAgain();
    co_await WaitPool::Seconds(0.15f);
    Show(startLine, false);
}

// Call it with the curtain fully closed: it switches the panels at once and then opens the curtain
// itself. Both callers wait out the 0.15 second fade first.
void GameLifecycle::ShowStartPanelAgain() {
    Show(startPanel, true);
    if (modes) modes->PlayModeOpen();
    Show(mainHeaderPanel, true);
    Show(headerCatfishPlusButton, true);
    Show(mainFooterPanel, true);
    FadePanel(transitionPanel.Get(), 0.0f, 0.15f, Ease::InQuart);
    if (adverts) adverts->ShortcutAdButtons();
    if (Sound()) Sound()->BgSfxStart(0);
}

}  // namespace purrfall
