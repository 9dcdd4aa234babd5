// The opening and the start panel's cats, and the clocks of a game: play time, the mode clocks and the
// play-again countdown, in whole milliseconds that keep real time.
#include <cmath>

#include "LifecycleMoves.h"
#include "game/AdvertsLink.h"
#include "game/BallSpawner.h"
#include "game/ConcernLinks.h"
#include "game/GameLifecycle.h"
#include "game/ModeController.h"
#include "game/SceneHelpers.h"
#include "shared/AnalyticsController.h"
#include "tween/Tween.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// Runs the start-up sequence and keeps the clocks of a game. Start puts the panels in their first
// state and launches the opening coroutine, which plays logo, title and start-panel cats in timed
// steps and hands over to OpeningFinished for the bars and mode buttons. From then on Update
// drives the clocks each frame: real time becomes one whole-millisecond share, which the play
// time, the mode clocks and the play-again countdown all consume. Clearing play.gameStartCheck
// stops the play time and mode clocks, while the countdown follows play.playAgainCheck instead.
float Seconds(Clock c) {
    return float(c.count()) / 1000.0f;
}
}  // namespace

// ---- start-up, before the first frame

void GameLifecycle::Start() {
    for (auto* panel : {logoPanel.Get(), titlePanel.Get(), startPanel.Get()})
        if (panel) panel->SetActive(true);
    if (LockButtonEffectPanel) LockButtonEffectPanel->SetActive(false);
    // Parked away from their resting places, 0 for the header and -175 for the footer;
    // OpeningFinished slides them there, so a changed rest position belongs in that method.
    SetAnchored(mainHeaderInfoPanel.Get(), {0, 400});
    SetAnchored(mainFooterInfoPanel.Get(), {0, -550});
    for (auto* hidden : {mainHeaderPanel.Get(), mainFooterPanel.Get(), startTitleCatEffect1.Get(),
                         startTitleCatEffect2.Get(), startTitleCatEffect3.Get(), startButtonPanel.Get()})
        if (hidden) hidden->SetActive(false);

    // Reads the statistics as they stand now, so they must be filled before Start runs.
    WriteBestLabels();

    // The same 600 and -600 that leaving a game slides these bars back to, so a first game and a
    // later one find them in the same place.
    SetAnchored(playHeaderInfoPanel.Get(), {0, 600});
    SetAnchored(playFooterInfoPanel.Get(), {0, -600});
    for (auto* hidden :
         {playHeaderPanel.Get(), playFooterPanel.Get(), leftTimePanel.Get(), playAgainPanel.Get(),
          settingPanel.Get(), languagePanel.Get(), exitPanel.Get(), loadingPanel.Get()})
        if (hidden) hidden->SetActive(false);

    StartSequence(OpeningAnimation());
}

// Texts are built once per mode and copied to each of its labels. The labels don't follow the
// statistics by themselves: a changed best shows only after another call.
void GameLifecycle::WriteBestLabels() {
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

// A coroutine whose waits add up to about 4.9 seconds. Tweens run beside it rather than being
// awaited, so each wait decides how far one movement overlaps the next; changing a duration alone
// shifts nothing that follows.
Sequence GameLifecycle::OpeningAnimation() {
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

    // The panel swap hides behind the curtain: 0.15 seconds to full cover, title panel off, 0.15
    // seconds to clear. The wait must be at least as long as the fade, or the swap is seen.
    Graphic* curtain = transitionPanel ? transitionPanel->GetComponent<Graphic>() : nullptr;
    if (curtain) ui::Fade(*curtain, 1.0f, 0.15f).SetEase(Ease::OutQuart);
    co_await WaitPool::Seconds(0.15f);

    if (titlePanel) titlePanel->SetActive(false);
    if (curtain) ui::Fade(*curtain, 0.0f, 0.15f).SetEase(Ease::InQuart);
    if (sound) sound->BgSfxStart(0);
    co_await WaitPool::Seconds(0.15f);

    if (startTitleImage)
        tweens.Scale(*startTitleImage, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.15f);
    // The title needs 0.65 seconds (0.15 delay plus 0.5 of scaling), so the first cat starts 0.15
    // seconds before it settles.
    co_await WaitPool::Seconds(0.5f);

    StartCatEffect1();
    co_await WaitPool::Seconds(0.25f);
    StartCatEffect2();
    co_await WaitPool::Seconds(0.275f);
    StartCatEffect3();
    co_await WaitPool::Seconds(0.5f);

    OpeningFinished();
}

void GameLifecycle::OpeningFinished() {
    // The bar is activated before its info panel moves, since Start left it inactive and the slide
    // would otherwise run unseen.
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

void GameLifecycle::Update() {
    UpdateClocks();
    // Over a game the main header's coin total appears only on the offers (play again, the in-game shop);
    // the plates under it step aside while it shows.
    if (const GameObject* header = mainHeaderPanel.Get())
        if (ingameTopLeftPanel && ingameTopLeftPanel->ActiveSelf() == header->ActiveSelf())
            Show(ingameTopLeftPanel, !header->ActiveSelf());
}

// Turns a frame's seconds into whole milliseconds and keeps the fraction in clockCarryMs for the
// next call. Two frames of 16.6 ms give 16 with 0.6 carried, then 17 with 0.2 carried, so rounding
// never adds up to drift. A negative time counts as zero. Each call consumes the carry, so call it
// once per frame and share the result.
Clock GameLifecycle::TakeFrameClock(double seconds) {
    const double ms = std::max(0.0, seconds) * 1000.0 + clockCarryMs;
    const double whole = std::floor(ms);
    clockCarryMs = ms - whole;
    return Clock(static_cast<Clock::rep>(whole));
}

void GameLifecycle::UpdateClocks() {
    const Time& time = GetEngine().GetTime();
    // One share for every clock of this frame: they all tick the same whole milliseconds.
    const Clock frame = TakeFrameClock(time.unscaledDeltaTime);
    // The share is unscaled time, which a time scale of zero doesn't stop; this flag is what holds
    // the clocks during a pause.
    if (play.gameStartCheck) {
        // The running sum is a double because adding small steps to a float loses precision as the
        // time grows. When play.playTime no longer matches the sum's float value, something else
        // has set it, and the sum restarts from there.
        if (float(playTimeSum) != play.playTime) playTimeSum = play.playTime;
        playTimeSum += double(frame.count()) / 1000.0;
        play.playTime = float(playTimeSum);
        spawner->NoteFrame(time.deltaTime);
        ModeClocks(frame);
    }
    PlayAgainClock(frame);
}

// The score mode's time, the min mode's clock and the speed mode's drop clock; each ends the game at its
// end.
void GameLifecycle::ModeClocks(Clock frame) {
    // Text shows whole seconds, rounded down, up to 59:59. At 3600 seconds the game ends with
    // cause Ended, for which the result tally gives score mode no bonus.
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
        // Tested before the subtraction, so the end comes one frame after the clock passes zero:
        // 10 ms left minus a 16 ms frame gives -6 and still draws 0:00, and the next frame ends
        // the game.
        if (play.leftTime >= Clock(0)) {
            play.leftTime -= frame;
            // A clock just below zero still reads 0:00 until the next frame ends the game.
            SetText(leftTimeText3_Text, MinutesSeconds(std::max(0, int(play.leftTime.count() / 1000))));
            SetFill(countImage, Seconds(play.leftTime) / float(rules.minModeTime));
        } else {
            SetText(leftTimeText3_Text, "0:00");
            SetFill(countImage, 0.0f);
            // Cleared before GameOver so that the following frames skip the mode clocks and can't
            // end the game a second time.
            play.gameStartCheck = false;
            GameOver({}, GameOverCause::Ended);
        }
    }
    // Runs only while speedModeBallDropCheck is set. Unlike the min clock it tests after
    // subtracting, so the game ends in the very frame that reaches zero.
    if (play.gameModeNumber == GameMode::Speed && play.gameStartCheck && play.speedModeBallDropCheck) {
        play.leftTime -= frame;
        SetFill(countImage, Seconds(play.leftTime) / rules.speedModeDropTime);
        const float left = Seconds(play.leftTime);
        if (left <= 0.0f) {
            SetText(leftTimeText2_Text, "0");
            SetFill(countImage, 0.0f);
            play.gameStartCheck = false;
            GameOver(balls.currentBall, GameOverCause::DropClock);
        } else if (left >= 2.0f) {
            // The digits step every half second, not every second: 1.7 seconds left reads 2, and
            // 1.2 reads 1. Below 0.5 no branch writes, so the 0 stays until the end.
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

// The play-again offer's six seconds; at their end the offer closes by itself.
void GameLifecycle::PlayAgainClock(Clock frame) {
    // The offer's six seconds wait while its advert shows.
    if (play.playAgainCheck && !(adverts && adverts->AdShowing())) {
        // Same order as the min clock: the frame that goes below zero still draws 0, and the next
        // one closes the offer. Seconds are cut, not rounded, so 5984 ms reads 5.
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
            // Cleared before closing, so the countdown can't expire again on the next frame.
            play.playAgainCheck = false;
            PlayAgainCloseButton();
        }
    }
}

void GameLifecycle::After(float delay, std::function<void()> action) {
    StartSequence(AfterSequence(delay, std::move(action)));
}

// Both parameters are taken by value because the coroutine outlives the call to After; a reference
// to the action would dangle by the time the delay ends. Anything the action captures by reference
// must last that long too.
Sequence GameLifecycle::AfterSequence(float delay, std::function<void()> action) {
    co_await WaitPool::Seconds(delay);
    action();
}

static void PopCat(GameLifecycle& controller, GameObject* cat, GameObject* effect, float catScale,
                   float effectScale) {
    TweenManager& tweens = TweenManager::Of(controller.GetEngine());
    if (cat) {
        cat->transform.localScale = {0, 0, 1};
        tweens.Scale(*cat, {catScale, catScale, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f);
    }
    if (effect) {
        effect->transform.localScale = {0, 0, 1};
        effect->SetActive(true);
        tweens.Scale(*effect, {effectScale, effectScale, 1}, 0.15f).SetEase(Ease::OutBack);
    }
    controller.After(0.1f, [] {
        if (Sound()) Sound()->BoomSound();
    });
}

void GameLifecycle::StartCatEffect1() {
    PopCat(*this, startTitleCatImage1.Get(), startTitleCatEffect1.Get(), 1.0f, 4.0f);
}
void GameLifecycle::StartCatEffect2() {
    PopCat(*this, startTitleCatImage2.Get(), startTitleCatEffect2.Get(), 1.0f, 5.0f);
}
void GameLifecycle::StartCatEffect3() {
    PopCat(*this, startTitleCatImage3.Get(), startTitleCatEffect3.Get(), 1.2f, 3.5f);
}

// Repeats the button set-up of OpeningFinished with mode 1 selected again, but without
// PlayModeOpen or the bars' slide.
void GameLifecycle::StartPanelButton() {
    if (modes) {
        modes->PlayModeButton(1);
        modes->EnterModeButtons();
    }
    if (adverts) adverts->ShortcutAdButtons();
}

}  // namespace purrfall
