// The life of a game: setting up a game in its mode, the tutorial, the first cat, the end of a game with its
// two branches (the play-again offer or the tally) and the play-again. The opening and the clocks are in
// GameLifecycle_Opening.cpp, pause and leaving in _Pause.cpp, the tally and the result panels in
// _Results.cpp, the scene's objects in _Scene.cpp.
#include "game/GameLifecycle.h"
#include "game/AdvertsLink.h"
#include "game/BallSpawner.h"
#include "game/CloudSaveLink.h"
#include "game/ConcernLinks.h"
#include "game/DecorationLink.h"
#include "game/GameData.h"
#include "game/ItemsLink.h"
#include "game/MergeController.h"
#include "game/ModeController.h"
#include "game/ResourcesLink.h"
#include "game/SceneRefs.h"
#include "game/StatisticsLink.h"
#include "shared/AnalyticsController.h"
#include "shared/SaveDataStore.h"

#include <fmt/format.h>

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/BallController.h"
#include "game/DangerousAreaController.h"
#include "game/SceneHelpers.h"
#include "game/StartLineController.h"
#include "input/Input.h"
#include "localization/Localization.h"
#include "physics/Rigidbody2D.h"
#include "services/Haptics.h"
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

#include "LifecycleMoves.h"

namespace purrfall {

namespace {
// The play-again offer opens with 6.0 * 1000 = 6000 milliseconds. Its first text, 6, is written
// separately in OpenPlayAgainPanel and must change along with this value.
constexpr float PLAY_AGAIN_SECONDS = 6.0f;

// The colours a mode gives the play screen: label tints the score and combo texts, clock the
// countdown picture.
struct ModeDress {
    Color label;
    Color clock;
};
// Indexed by mode number minus 1, so the rows must stay in the order of modes 1 to 4.
const ModeDress MODE_DRESS[] = {
    {{1.0f, 1.0f, 0.54901963f, 1.0f}, {1, 1, 1, 1}},
    {{0.9607843f, 0.8039216f, 0.8039216f, 1.0f}, {1.0f, 0.627451f, 0.627451f, 1.0f}},
    {{0.8039216f, 0.9137255f, 0.9607843f, 1.0f}, {0.5882353f, 0.88235295f, 0.9607843f, 1.0f}},
    {{0.8117647f, 0.8039216f, 0.9607843f, 1.0f}, {1, 1, 1, 1}},
};

}  // namespace

std::string GameLifecycle::Translate(const std::string& term) {
    return GetEngine().Service<Localization>().Translate(term);
}

void GameLifecycle::SetBothLabels(const Ref<Label>& a, const Ref<Label>& b, const std::string& text) {
    SetText(a, text);
    SetText(b, text);
}

// ---- a new game

void GameLifecycle::ResetGame(int mode) {
    // gameStartingCheck stays set from ResetPlayState until FirstBallProcess clears it, so a
    // second call during the opening does nothing. The range check also keeps the MODE_DRESS index
    // between 0 and 3.
    if (play.gameStartingCheck || mode < 1 || mode > 4) return;
    ResetPlayState(mode);
    DressPlayScreen(mode);
    if (decoration) decoration->DressForGame();
    // Made while the transition runs, so that no frame of play waits for a picture.
    spawner->PrefetchPlayPictures();

    // Started after the state is reset, because the sequence picks its music by gameModeNumber.
    StartSequence(GameStartProcess());
}

// The play state of a new game in its mode, the items and the waiting cat's preview cleared.
void GameLifecycle::ResetPlayState(int mode) {
    play.gameModeNumber = ModeFromNumber(mode);
    if (AnalyticsController* analytics = AnalyticsController::instance) {
        analytics->PlayCount(mode);
        analytics->PlayEnd(mode, 0);
    }
    play.gameoverCause = GameOverCause::None;
    play.playAgainNumber = 0;
    play.playAgainCloseCheck = false;
    play.gameStartCheck = false;
    play.gameoverStartCheck = false;
    play.newRecordCheck = false;
    // The serial restarts with each game, so the first ball is named Ball_1_0.
    balls.ballSerialNumber = 0;
    balls.gameMaxBallNumber = 0;
    play.gameStartingCheck = true;
    play.scoreNumber = 0;
    play.playTime = 0.0f;
    play.dangerousBallNumber = 0;
    returnToStartCheck = false;
    play.gameCoinPaidCheck = false;
    Show(dangerousArea, true);
    HideGuideLine();
    if (spawner->nextCatBall) ScaleNow(spawner->nextCatBall.Get(), 0.0f);
    if (Image* preview = spawner->nextCatBall_Image.Get()) preview->picture.clear();
    play.itemAllCantCheck = false;
    if (items) items->NewGameItems();
    if (resources) resources->ItemButtonsOn();
    // GameOver turned the button off, so a new game has to turn it on again.
    if (Button* pause = pauseButton.Get()) pause->interactable = true;
}

// The play screen in the mode's colours: the score, the best, the clock and the goal.
void GameLifecycle::DressPlayScreen(int mode) {
    // The height depends on the language, and the first label sits 7 units below the second: for
    // ko they are at -72 and -65.
    const float scoreY = preferences.languageCode == "ko" ? -65.0f
                         : (preferences.languageCode == "ja" || preferences.languageCode == "zh-tw" ||
                            preferences.languageCode == "zh-sc")
                             ? -60.0f
                             : -55.0f;
    if (ingameScoreText1_Text) SetAnchored(&ingameScoreText1_Text->Object(), {0, scoreY - 7});
    if (ingameScoreText2_Text) SetAnchored(&ingameScoreText2_Text->Object(), {0, scoreY});
    SetBothLabels(ingameScoreText1_Text, ingameScoreText2_Text, "0");
    merging->DisplayCoin(0);

    const ModeDress& dress = MODE_DRESS[mode - 1];
    for (Label* l :
         {ingameScoreText2_Text.Get(), gameoverScoreText2_Text.Get(), merging->comboText_Text.Get()})
        if (l) l->color = dress.label;
    std::string top;
    switch (mode) {
        case 1:
            top = "TOP " + std::to_string(statistics[GameMode::Normal].bestScoreNumber);
            break;
        case 2:
            top = "TOP " + std::to_string(statistics[GameMode::Speed].bestScoreNumber);
            break;
        case 3:
            top = "TOP " + std::to_string(statistics[GameMode::Min].bestScoreNumber);
            break;
        default:
            // The best of this mode is a time, so the number of plays, and not the value itself,
            // tells whether there is one to show.
            top = statistics[GameMode::Score].playNumber > 0
                      ? "TOP " + MinutesSeconds(statistics[GameMode::Score].bestTimeNumber)
                      : std::string("TOP -");
            break;
    }
    SetBothLabels(ingameTopScoreText1_Text, ingameTopScoreText2_Text, top);
    // While the clock panel is shown, the next cat's panel sits at x -245 in place of -130.
    const bool clocked = mode == 2 || mode == 3;
    Show(leftTimePanel, clocked);
    SetAnchored(spawner->nextCatBallPanel.Get(), clocked ? Vec2{-245, -35} : Vec2{-130, -35});
    SetAnchored(coinPanel.Get(), mode == 1 || mode == 4 ? Vec2{-40, -80} : Vec2{-40, -110});
    if (Image* clock = countImage.Get()) {
        clock->color = dress.clock;
        clock->fillAmount = 1.0f;
    }
    if (mode == 2) {
        play.speedModeBallDropCheck = false;
        // Rounded and not cut, so a product such as 2999.9998 becomes 3000 milliseconds and not
        // 2999.
        play.leftTime = Clock(std::lround(rules.speedModeDropTime * 1000.0f));
        SetText(leftTimeText2_Text, "3");
        SetText(leftTimeText3_Text, "");
    } else if (mode == 3) {
        SetText(leftTimeText2_Text, "");
        // The rule is in seconds and the clock in milliseconds: 180 would become 180000, while
        // MinutesSeconds takes the 180 as it is.
        play.leftTime = Clock(rules.minModeTime * 1000);
        SetText(leftTimeText3_Text, MinutesSeconds(rules.minModeTime));
    } else if (mode == 4) {
        play.leftTime = Clock(0);
        // In this mode the main score labels hold the time, replacing the 0 written above, and the
        // score goes with its goal into a pair of its own.
        SetBothLabels(ingameScoreText1_Text, ingameScoreText2_Text, MinutesSeconds(0));
        SetBothLabels(merging->ingameScoreScoreText1_Text, merging->ingameScoreScoreText2_Text,
                      "0/" + std::to_string(rules.scoreModeGoalScore));
    }
    Show(ingameScoreScoreText1, mode == 4);
    Show(spawner->nextCatBallPanel, true);
}

// Swaps the menu for the play screen behind a panel that fades in for 0.15 seconds and out for
// another 0.15. The first wait matches the fade, otherwise the menu would be seen to vanish.
Sequence GameLifecycle::GameStartProcess() {
    FadePanel(transitionPanel.Get(), 1.0f, 0.15f, Ease::OutQuart);
    if (Sound()) Sound()->BgSfxStop();
    co_await WaitPool::Seconds(0.15f);

    Show(startPanel, false);
    Show(mainHeaderPanel, false);
    Show(headerCatfishPlusButton, false);
    Show(catfishPlusButton, true);
    Show(mainFooterPanel, false);
    FadePanel(transitionPanel.Get(), 0.0f, 0.15f, Ease::InQuart);
    if (Sound()) Sound()->BgSfxStart(ModeNumber(play.gameModeNumber));
    co_await WaitPool::Seconds(0.15f);

    Show(playHeaderPanel, true);
    ShowPauseButton(true);
    SlideTo(playHeaderInfoPanel.Get(), {0, 0}, 0.5f, Ease::OutBack);
    Show(startLine, true);
    // Without a finished tutorial the first ball has to wait for ShowTutorialComplete, and
    // gameStartingCheck stays set until then.
    if (player.tutorialCheck)
        StartSequence(FirstBallProcess());
    else
        ShowTutorial();
}

// ---- the tutorial

void GameLifecycle::ShowTutorial() {
    Show(tutorialPanel, true);
    // A finger drags and lets go; a mouse moves and clicks.
    if (GameObject* first = GetEngine().FindByName("tutorialDescription1"))
        if (Label* words = first->GetComponent<Label>())
            words->SetTerm(Input::Of(GetEngine()).PointerIsTouch() ? "Tutorial_Page1_Description"
                                                                   : "Tutorial_Page1_Description_Mouse");
    // Every page shrinks to nothing before the first one grows, so a page left open earlier does
    // not show beside it.
    for (auto& page : tutorialPanel_Rect)
        if (page) ScaleNow(&page->Object(), 0.0f);
    if (!tutorialPanel_Rect.empty() && tutorialPanel_Rect[0])
        TweenManager::Of(GetEngine())
            .Scale(tutorialPanel_Rect[0]->Object(), {1, 1, 1}, 0.3f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.3f);
    if (Sound()) Sound()->PopSound(0.0f);
}

void GameLifecycle::ShowTutorialMiddle(int page) {
    // page is the zero-based index of the page to open. Index 0 is refused because no page comes
    // before it; with three pages, 1 and 2 are accepted, and 2 hides the page at index 1.
    if (page < 1 || page >= int(tutorialPanel_Rect.size())) return;
    if (auto& before = tutorialPanel_Rect[std::size_t(page - 1)]) ScaleNow(&before->Object(), 0.0f);
    if (auto& next = tutorialPanel_Rect[std::size_t(page)])
        TweenManager::Of(GetEngine())
            .Scale(next->Object(), {1, 1, 1}, 0.3f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.3f);
    if (Sound()) Sound()->PopSound(0.0f);
}

void GameLifecycle::ShowTutorialComplete() {
    // Set in memory, where GameStartProcess reads it, as well as in the store.
    player.tutorialCheck = true;
    SaveDataStore::Of(GetEngine()).WriteBool("TutorialCheck", true);
    Show(tutorialPanel, false);
    StartSequence(FirstBallProcess());
}

// Opens play with a ball made here and not through SpawnBall. gameStartCheck is set last, after
// the guide line is attached and the next cat is shown.
Sequence GameLifecycle::FirstBallProcess() {
    co_await WaitPool::Seconds(0.15f);
    StopStartLine();
    // StartLineBlink waits for the fade to complete, so it does not start while the fade still
    // writes the line's alpha.
    if (GameObject* line = startLine.Get())
        if (auto* sprite = line->GetComponent<SpriteRenderer>())
            ui::Fade(*sprite, 0.0f, 0.75f).SetEase(Ease::InOutQuad).OnComplete([this] { StartLineBlink(); });

    // Both numbers start at 0, which matches ballPrefab[0] below and makes the first preview the
    // same kind of cat.
    balls.nowBallNumber = balls.nextBallNumber = 0;
    if (!spawner->ballPrefab.empty() && spawner->ballPrefab[0]) {
        GameObject& ball =
            GetEngine().Instantiate(*spawner->ballPrefab[0], {0, BallSpawner::WAITING_Y, 0}, nullptr);
        ball.SetName("Ball_1_" + std::to_string(balls.ballSerialNumber));
        ballPool.push_back(ball.Handle());
        // The only ball in play is at once the current, the largest and the last falling one, so
        // none of these handles is left pointing into the game before.
        balls.currentBall = balls.gameMaxBall = balls.lastFallingBall = ball.Handle();
        ++balls.ballSerialNumber;
        // Flat until the tween below starts after its delay, so the ball is not seen before then.
        ball.transform.localScale = {0, 0, 1};
        TweenManager::Of(GetEngine()).Scale(ball, {100, 100, 1}, 0.1f).SetDelay(0.75f);
    }
    GetEngine().SetTimeScale(rules.gameTimeScale);
    play.gameStartingCheck = false;
    co_await WaitPool::Seconds(0.75f);

    // Looked up again by handle, because the ball may have been destroyed during the wait.
    if (GameObject* ball = GetEngine().Get(balls.currentBall)) spawner->AttachGuideLine(*ball);
    spawner->ShowNextCatBall(balls.nextBallNumber);
    play.gameStartCheck = true;
}

// ---- the end of a game

void GameLifecycle::GameOver(ObjectHandle collider, GameOverCause cause) {
    // Only the first end counts; a second call would start another GameOverProcess. A new game or
    // PlayAgainProcess3 clears the flag.
    if (play.gameoverStartCheck) return;
    if (items) items->InterruptItems();
    if (Button* pause = pauseButton.Get()) pause->interactable = false;
    SlideTo(playFooterInfoPanel.Get(), {0, -600}, 0.15f, Ease::InQuart);
    play.gameStartCheck = false;
    play.speedModeBallDropCheck = false;
    play.gameoverCause = cause;
    play.gameoverStartCheck = true;
    // A spawn still pending would put a new cat into a game that has ended.
    spawner->CancelSpawn();

    // Hidden here so that marks from an earlier result do not carry over into this one.
    Show(newRankText1, false);
    Show(newRankText2, false);
    Show(newRecordText1, false);
    Show(newRecordText2, false);
    if (leaderboards) leaderboards->ShowRankLoading();

    // A collider that is already gone becomes an empty handle, which GameOverProcess tests when it
    // decides on its extra second.
    play.gameoverCollider = GetEngine().IsAlive(collider) ? collider : ObjectHandle{};
    if (GameObject* panel = leftTimePanel.Get()) TweenManager::Of(GetEngine()).Kill(panel->Handle());
    if (Image* clock = countImage.Get()) clock->color = {1, 1, 1, 1};
    FadeStartLine(1.0f, 0.1f, 0.15f);
    HideGuideLine();
    StartSequence(GameOverProcess());
}

// Switches off the balls' simulation, shows the end and then takes one of two ways: the play-again
// panel, which leaves the choice to the player, or the tally.
Sequence GameLifecycle::GameOverProcess() {
    Engine& engine = GetEngine();
    if (!ballPool.empty()) {
        SimulateBalls(engine, ballPool, false);
        // After a drop clock end the waiting cat stays, because PlayAgainProcess3 restarts it
        // where it is. This branch also skips the one-second wait of the other.
        if (play.gameoverCause == GameOverCause::DropClock) {
            for (ObjectHandle h : ballPool)
                if (BallController* ball = spawner->BallOf(h)) ball->GameOverOhFace();
        } else {
            // The waiting ball and balls dropped a moment ago (not yet settled) leave the box.
            for (ObjectHandle h : std::vector<ObjectHandle>(ballPool)) {
                GameObject* ball = engine.Get(h);
                if (!ball) continue;
                if (ball->Layer() == BallController::WAITING_LAYER) {
                    ball->SetActive(false);
                    engine.Destroy(h);
                    // The loop walks a copy of the pool, so erasing from the pool itself does not
                    // upset it.
                    std::erase(ballPool, h);
                } else if (BallController* c = ball->GetComponent<BallController>()) {
                    c->GameOverOhFace();
                }
            }
            co_await WaitPool::Seconds(1.0f);
        }
    }
    if (outreach) outreach->CaptureScreen("LastScene");
    if (Sound()) Sound()->BgSfxStop();
    Haptics::Of(engine).Play(HapticType::Failure);
    if (Sound()) Sound()->UhohSound();
    // One more second for a live collider and for the Min and Score modes. A Normal or Speed game
    // without a collider goes straight on.
    if (engine.IsAlive(play.gameoverCollider) || play.gameModeNumber == GameMode::Min ||
        play.gameModeNumber == GameMode::Score)
        co_await WaitPool::Seconds(1.0f);

    if (OffersPlayAgain())
        OpenPlayAgainPanel();
    else
        gameResultSequence = StartSequence(GameResultProcess());
}

bool GameLifecycle::OffersPlayAgain() const {
    // Once a game, for a game worth saving, and not when min mode ran out of time or score mode won.
    const bool targetOrClockEnd =
        (play.gameModeNumber == GameMode::Min || play.gameModeNumber == GameMode::Score) &&
        play.gameoverCause == GameOverCause::Ended;
    // A score of exactly 200 is not enough, but 201 is. Min and Score games that ended for a cause
    // other than Ended can still get the offer.
    return play.playAgainNumber == 0 && play.scoreNumber > 200 && !targetOrClockEnd;
}

// ---- the play-again offer

void GameLifecycle::OpenPlayAgainPanel() {
    Show(playAgainPanel, true);
    Show(catfishPlusButton, false);
    // The main header stands in for catfishPlusButton during the offer; PlayAgainCloseButton and
    // StartPlayAgain both swap them back.
    Show(mainHeaderPanel, true);
    play.playAgainLeftTime = Clock(std::lround(PLAY_AGAIN_SECONDS * 1000.0f));
    SetText(playAgainCountText_Text, "6");
    if (Image* fill = playAgainCountImage.Get()) fill->fillAmount = 1.0f;
    // Without an adverts link, or with no ad to show, the button is hidden while the rest of the
    // panel stays.
    Show(playAgainADButton, adverts && adverts->CanShowAd());
    play.playAgainCheck = true;
}

// Declines the offer and goes on to the tally. It works once a game, since only ResetPlayState
// clears playAgainCloseCheck here, so a second press cannot start a second tally.
void GameLifecycle::PlayAgainCloseButton() {
    if (play.playAgainCloseCheck) return;
    play.playAgainCloseCheck = true;
    play.playAgainCheck = false;
    Show(catfishPlusButton, true);
    Show(mainHeaderPanel, false);
    Show(playAgainPanel, false);
    Show(playCoverPanel, true);
    gameResultSequence = StartSequence(GameResultProcess());
}

void GameLifecycle::PlayAgainCloseClickCheck() {
    if (AnalyticsController::instance)
        AnalyticsController::instance->PlayAgain(ModeNumber(play.gameModeNumber), 0);
}

// Closes the offer and hands over to the dangerous area, which blinks its balls and then starts
// PlayAgainProcess3 itself. The count texts are emptied because the panel is shown well before
// that process writes the 3.
void GameLifecycle::StartPlayAgain() {
    SetText(playStartCountText_Text1, "");
    SetText(playStartCountText_Text2, "");
    Show(playStartPanel, true);
    Show(catfishPlusButton, true);
    Show(mainHeaderPanel, false);
    Show(playAgainPanel, false);
    FadeStartLine(0.0f, 0.1f, 0.0f);
    if (GameObject* zone = dangerousArea.Get())
        if (auto* area = zone->GetComponent<DangerousAreaController>()) area->PlayAgainEffect();
}

// Resumes the ended game in a fixed order: remove the balls of the dangerous area, reset the flags
// and the clock, count down, provide a waiting cat, and only then turn the simulation and play
// back on.
Sequence GameLifecycle::PlayAgainProcess3() {
    Engine& engine = GetEngine();
    DangerousAreaController* area =
        dangerousArea ? dangerousArea->GetComponent<DangerousAreaController>() : nullptr;
    // A copy, because frames pass at each wait and the area's own list could change under the
    // loop.
    const std::vector<ObjectHandle> listed = area ? area->deadBallPool : std::vector<ObjectHandle>{};
    // Goes from the last ball that entered to the first, with 0.07 seconds before each pop, so ten
    // balls take about 0.7 seconds.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        GameObject* ball = engine.Get(*it);
        if (!ball || !ball->ActiveInHierarchy()) continue;
        co_await WaitPool::Seconds(0.07f);
        // The pointer from before the wait may no longer be valid, so the handle is resolved
        // again.
        if ((ball = engine.Get(*it))) merging->PopBallAway(*ball);
    }
    // Takes in the listed balls that the loop skipped as inactive, along with the popped ones.
    for (ObjectHandle h : listed) engine.Destroy(h);
    // The area is looked up afresh for the same reason as the balls: the waits may have outlived
    // it.
    if ((area = dangerousArea ? dangerousArea->GetComponent<DangerousAreaController>() : nullptr))
        area->deadBallPool.clear();
    // Goes back to zero along with the list, or the resumed game would still count balls that were
    // just removed.
    play.dangerousBallNumber = 0;
    if (GameObject* line = startLine.Get())
        if (auto* watcher = line->GetComponent<StartLineController>()) watcher->gameoverCheck = false;
    co_await WaitPool::Seconds(0.5f);

    if (play.gameModeNumber == GameMode::Speed) {
        play.leftTime = Clock(3000);
        if (Image* clock = countImage.Get()) clock->fillAmount = 1.0f;
        SetText(leftTimeText2_Text, "3");
    }
    // Lifts the guard in GameOver, so that the resumed game can end again.
    play.gameoverStartCheck = false;
    if (GameObject* line = startLine.Get())
        if (auto* sprite = line->GetComponent<SpriteRenderer>())
            ui::Fade(*sprite, 0.0f, 0.75f).SetEase(Ease::InOutQuad).OnComplete([this] {
                StartLineBlinkLong();
            });
    Show(startLine, true);
    if (Button* pause = pauseButton.Get()) pause->interactable = true;
    SetBothLabels(playStartCountText_Text1, playStartCountText_Text2, "3");
    co_await WaitPool::Seconds(0.75f);
    SetBothLabels(playStartCountText_Text1, playStartCountText_Text2, "2");
    co_await WaitPool::Seconds(0.75f);
    SetBothLabels(playStartCountText_Text1, playStartCountText_Text2, "1");
    co_await WaitPool::Seconds(0.5f);

    float x = 0.0f;
    BallController* waiting = spawner->BallOf(balls.currentBall);
    // Only a drop clock end in speed mode leaves the old waiting cat in place, so it is restarted
    // and the effect below plays at its x. Otherwise GameOverProcess has removed it, a new one is
    // spawned, and the effect plays at x 0.
    if (play.gameModeNumber == GameMode::Speed && play.gameoverCause == GameOverCause::DropClock && waiting) {
        waiting->Restart();
        x = waiting->Object().Position().x;
    } else {
        spawner->SpawnBall();
    }
    // GameOver slid the footer down to y -600; it comes back in every mode but speed.
    if (play.gameModeNumber != GameMode::Speed)
        SlideTo(playFooterInfoPanel.Get(), {0, 0}, 0.5f, Ease::OutQuart);
    SetBothLabels(playStartCountText_Text1, playStartCountText_Text2, Translate("Basic_Start"));
    co_await WaitPool::Seconds(0.75f);

    merging->PlayEffectAt({x, BallSpawner::WAITING_Y, 0}, 1.25f);
    if (Sound()) Sound()->BoomSound();
    co_await WaitPool::Seconds(0.25f);

    // The balls stay frozen through the whole countdown and move again only now, with the faces
    // from the game's end put back to the default.
    SimulateBalls(engine, ballPool, true);
    for (ObjectHandle h : ballPool)
        if (BallController* ball = spawner->BallOf(h)) ball->ChangeDefaultFaceDirectly();
    if (Sound()) Sound()->BgSfxStart(ModeNumber(play.gameModeNumber));
    // Set once the balls are simulated again, so that play does not count as started while they
    // are frozen.
    play.gameStartCheck = true;
    Show(playStartPanel, false);
}

}  // namespace purrfall
