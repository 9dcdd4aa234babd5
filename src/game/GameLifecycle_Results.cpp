// The end of a game's tally and the result panels: the leftover cats pop for their bonus, the statistics and
// the record, the new-record panel, the result panel's show (score count-up, the cats' faces, the doubled
// coins, the advert offer) and the way back to the start panel.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/AdvertsLink.h"
#include "game/BallController.h"
#include "game/CloudSaveLink.h"
#include "game/ConcernLinks.h"
#include "game/GameLifecycle.h"
#include "game/MergeController.h"
#include "game/SceneHelpers.h"
#include "game/StatisticsLink.h"
#include "tween/Tween.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ParticleSystem.h"
#include "ui/RectTransform.h"

#include "LifecycleMoves.h"

namespace purrfall {

// ---- the tally and the result panel

Sequence GameLifecycle::GameResultProcess() {
    Engine& engine = GetEngine();
    co_await WaitPool::Seconds(0.5f);
    Show(dangerousArea, false);

    const bool noBonus =
        (play.gameModeNumber == GameMode::Score && play.gameoverCause == GameOverCause::Ended) ||
        play.gameoverCause == GameOverCause::Overflow;
    const std::vector<ObjectHandle> balls = ballPool;
    for (auto it = balls.rbegin(); it != balls.rend(); ++it) {
        GameObject* ball = engine.Get(*it);
        if (!ball || !ball->ActiveInHierarchy()) continue;
        co_await WaitPool::Seconds(0.07f);
        if (!(ball = engine.Get(*it))) continue;
        const int level = BallController::LevelOfTag(ball->Tag());
        merging->PlayEffectAt(ball->Position(), float(level) * 0.25f);
        ball->transform.localScale = {0, 0, 1};
        if (!noBonus) merging->DisplayScore(play.scoreNumber + level);
        if (Sound()) Sound()->BoomSound();
    }

    if (tally) tally->UpdateStatistics();

    for (ObjectHandle h : ballPool) engine.Destroy(h);
    ballPool.clear();
    engine.SetTimeScale(1.0f);
    co_await WaitPool::Seconds(0.5f);

    Show(gameoverBackgroundPanel, false);
    Show(gameoverSafeAreaPanel, false);
    Show(newRecordPanel, false);
    Show(newRecordSkipButton, false);
    if (!play.newRecordCheck) {
        gameOverPanelSequence = StartSequence(GameOverPanelProcess());
        co_return;
    }
    Show(gameoverPanel, true);
    Show(newRecordPanel, true);
    for (auto& particles : groundParticle)
        if (particles) particles->Play();
    if (RectTransform* rect = newRecordText_Rect.Get()) {
        ScaleNow(&rect->Object(), 0.0f);
        PopTo(engine, &rect->Object(), 1.0f, 0.75f);
    }
    if (Sound()) Sound()->BestScoreSound();
    co_await WaitPool::Seconds(1.0f);
    Show(newRankText1, true);
    Show(newRankText2, true);
    co_await WaitPool::Seconds(0.15f);
    Show(newRecordText1, true);
    Show(newRecordText2, true);
    co_await WaitPool::Seconds(2.0f);
    Show(newRecordSkipButton, true);
}

void GameLifecycle::NewRecordSkipButton() {
    if (IsSequenceRunning(gameOverPanelSequence)) return;
    gameOverPanelSequence = StartSequence(GameOverPanelProcess());
    for (auto& particles : groundParticle)
        if (particles) particles->Stop();
}

// The result panel before it shows: the play screen's bars away, the cats hidden with their first face, the
// mode's title, the score label at its start (or the failed text), the best and the game's coins, which
// are credited now. True for a failed min or score game.
bool GameLifecycle::DressResultPanel() {
    for (auto* hidden : {startLine.Get(), playHeaderPanel.Get(), playFooterPanel.Get(),
                         gameoverDoubleCoinPanel.Get(), gameoverRankPanel.Get(), gameoverADPanel1.Get(),
                         gameoverADPanel2.Get(), skipButton.Get(), shareButton.Get()})
        if (hidden) ShowWithShadow(*hidden, false);
    ShowPauseButton(false);
    SetText(gameoverDoubleCoinText, "x2");
    ScaleNow(gameoverADButton1.Get(), 1.25f);
    ScaleNow(gameoverTitleImage.Get(), 0.0f);
    for (auto* cat : {gameoverCatImage1.Get(), gameoverCatImage2.Get(), gameoverCatImage3.Get()})
        ScaleNow(cat, 0.0f);
    ResultCatPicture(0);
    const float scoreY = preferences.languageCode == "ko"   ? 269.0f
                         : preferences.languageCode == "ja" ? 285.0f
                                                            : 300.0f;
    SetAnchored(gameoverScoreText1.Get(), {0, scoreY - 8});
    SetAnchored(gameoverScoreText2.Get(), {0, scoreY});
    Show(gameoverNormalText, play.gameModeNumber == GameMode::Normal);
    Show(gameoverSpeedText, play.gameModeNumber == GameMode::Speed);
    Show(gameoverMinText, play.gameModeNumber == GameMode::Min);
    Show(gameoverScoreText, play.gameModeNumber == GameMode::Score);

    const bool failed = play.gameoverCause == GameOverCause::Overflow &&
                        (play.gameModeNumber == GameMode::Min || play.gameModeNumber == GameMode::Score);
    if (failed) {
        SetBothLabels(gameoverScoreText1_Text, gameoverScoreText2_Text, Translate("GameOver_Fail"));
        ResultCatPicture(3);
    } else {
        SetBothLabels(gameoverScoreText1_Text, gameoverScoreText2_Text,
                      play.gameModeNumber == GameMode::Score ? "0:00" : "0");
    }
    SetBothLabels(gameoverTopScoreText1_Text, gameoverTopScoreText2_Text, ResultBestText());
    SetBothLabels(gameoverCoinText1_Text, gameoverCoinText2_Text, std::to_string(play.gameCoinNumber));
    if (CreditGameCoins() && cloud) cloud->SaveAfterGame();
    return failed;
}

// The best line of the result panel: the new-record title, or the mode's best.
std::string GameLifecycle::ResultBestText() {
    const GameMode mode = play.gameModeNumber;
    if (play.newRecordCheck) return Translate("GameOver_NewRecord_Title_OneLine");
    if (mode == GameMode::Score) return "TOP " + MinutesSeconds(statistics[mode].bestTimeNumber);
    // Normal, speed and min show their best score (a game without a mode, min's).
    return "TOP " + std::to_string(statistics[mode == GameMode::None ? GameMode::Min : mode].bestScoreNumber);
}

// The result's cats show face 0 (plain), 1 (near the best), 2 (a record) or 3 (failed).
void GameLifecycle::ResultCatPicture(int picture) {
    Ref<Image>* cats[] = {&gameoverCatImage1_Image, &gameoverCatImage2_Image, &gameoverCatImage3_Image};
    const std::vector<std::string>* pictures[] = {&gameoverCatImage1_Sprite, &gameoverCatImage2_Sprite,
                                                  &gameoverCatImage3_Sprite};
    for (int i = 0; i < 3; ++i)
        if (Image* cat = cats[i]->Get()) cat->picture = (*pictures[i])[std::size_t(picture)];
}

// Close to the mode's best without beating it: 99 points or fewer short, or in score mode 29 seconds or
// fewer over the best time; never for a failed game of min or score mode.
bool GameLifecycle::NearRecord(bool failed) const {
    const ModeStatistics* stats =
        play.gameModeNumber == GameMode::None ? nullptr : &statistics[play.gameModeNumber];
    switch (play.gameModeNumber) {
        case GameMode::Normal:
        case GameMode::Speed:
            return stats->bestScoreNumber - play.scoreNumber <= 99;
        case GameMode::Min:
            return !failed && stats->bestScoreNumber - play.scoreNumber <= 99;
        case GameMode::Score:
            return !failed && int(play.playTime) - stats->bestTimeNumber <= 29;
        case GameMode::None:
            break;
    }
    // The default of the old switch: a game without a mode measured as score mode.
    return !failed && int(play.playTime) - statistics[GameMode::Score].bestTimeNumber <= 29;
}

Sequence GameLifecycle::GameOverPanelProcess() {
    Engine& engine = GetEngine();
    SlideTo(playHeaderInfoPanel.Get(), {0, 600}, 0.5f, Ease::InQuart);
    Show(newRecordPanel, false);
    co_await WaitPool::Seconds(1.0f);

    const bool failed = DressResultPanel();
    Show(playCoverPanel, false);
    Show(gameoverPanel, true);
    co_await WaitPool::Seconds(0.15f);

    Show(gameoverBackgroundPanel, true);
    Show(gameoverSafeAreaPanel, true);
    co_await WaitPool::Seconds(0.15f);

    PopTo(engine, gameoverTitleImage.Get(), 1.0f, 0.5f);
    if (Sound()) Sound()->GameoverSound();
    co_await WaitPool::Seconds(0.5f);

    if (!failed) {
        const bool time = play.gameModeNumber == GameMode::Score;
        const float target = time ? float(int(play.playTime)) : float(play.scoreNumber);
        TweenManager::Of(engine)
            .Value(
                0.0f, target, 0.5f,
                [this, time](float v) {
                    SetBothLabels(gameoverScoreText1_Text, gameoverScoreText2_Text,
                                  time ? MinutesSeconds(int(v)) : std::to_string(int(v)));
                },
                Handle())
            .SetEase(Ease::OutQuad);
    }
    if (play.newRecordCheck)
        ResultCatPicture(2);
    else if (NearRecord(failed))
        ResultCatPicture(1);
    co_await WaitPool::Seconds(0.75f);

    PopTo(engine, gameoverCatImage1.Get(), 1.0f, 0.3f);
    if (Sound()) Sound()->PopSound(0.0f);
    co_await WaitPool::Seconds(0.2f);
    PopTo(engine, gameoverCatImage2.Get(), 1.0f, 0.225f);
    if (Sound()) Sound()->PopSound(0.0f);
    co_await WaitPool::Seconds(0.25f);
    PopTo(engine, gameoverCatImage3.Get(), 1.0f, 0.2f);
    if (Sound()) Sound()->PopSound(0.0f);
    co_await WaitPool::Seconds(0.5f);
    if (play.gameCoinNumber > 0 && gameoverDoubleCoinPanel) {
        ScaleNow(gameoverDoubleCoinPanel.Get(), 0.0f);
        gameoverDoubleCoinPanel->SetActive(true);
        PopTo(engine, gameoverDoubleCoinPanel.Get(), 1.0f, 0.15f);
        if (Sound()) Sound()->PopSound(0.0f);
        co_await WaitPool::Seconds(0.5f);
    }
    if (play.newRecordCheck) {
        Show(gameoverRankPanel, true);
        if (Sound()) Sound()->PopSound(0.0f);
        co_await WaitPool::Seconds(0.25f);
    }
    if (play.gameCoinNumber > 0 && adverts && adverts->CanShowAd()) {
        Show(gameoverADPanel1, true);
        if (Sound()) Sound()->PopSound(0.0f);
        if (GameObject* offer = gameoverADButton1.Get())
            TweenManager::Of(engine)
                .Scale(*offer, {1.75f, 1.75f, 1}, 0.5f)
                .SetEase(Ease::InOutQuad)
                .SetBackAndForth(3);
        co_await WaitPool::Seconds(1.0f);
    }
    Show(skipButton, true);
    Show(shareButton, true);
}

void GameLifecycle::ReturnToStartPanel() {
    if (!gameoverPanel || !gameoverPanel->ActiveSelf()) return;
    if (returnToStartCheck) return;  // on its way already
    returnToStartCheck = true;
    if (leaderboards) leaderboards->StopRankLoading();
    // The player may leave before the results have shown it all (the back key on the new-record panel):
    // the game's coins are paid here then, and the play screen goes with the results.
    StopSequence(gameResultSequence);
    StopSequence(gameOverPanelSequence);
    for (auto& particles : groundParticle)
        if (particles) particles->Stop();
    if (CreditGameCoins() && cloud) cloud->SaveAfterGame();
    StartSequence(ReturnToStartProcess());
}

Sequence GameLifecycle::ReturnToStartProcess() {
    FadePanel(transitionPanel.Get(), 1.0f, 0.15f, Ease::OutQuart);
    co_await WaitPool::Seconds(0.15f);
    Show(gameoverPanel, false);
    Show(gameoverBackgroundPanel, false);
    Show(gameoverSafeAreaPanel, false);
    Show(newRecordPanel, false);
    HidePlayScreen();
    ShowStartPanelAgain();
    co_await WaitPool::Seconds(0.15f);
    if (outreach) outreach->BackAtStartPanel();
}

}  // namespace purrfall
