// The life of a game, as a component of the game's controller object: the opening and the start panel's
// cats, a new game in its mode, the tutorial, the first cat, the clocks of each mode and the play-again
// offer, pause and resume, leaving from the pause panel, the end of a game with its two branches (the
// play-again or the tally), the tally and the result panels, the way back to the start panel, and the
// start line and the danger zone as the game shows them. It answers the scene's buttons of those names
// (ResetGame, PauseGame, ResumeGame, RetryGame, ReturnToStartPanel ...).
//
// The play state, the balls and the rules are GameData's, lent by reference; the concerns above the core
// are asked through their links (game/ItemsLink.h and its neighbours), found at Awake.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "game/GameState.h"

namespace purrfall {

class AdvertsLink;
class BallSpawner;
class Button;
class CloudSaveLink;
class DecorationLink;
class GameData;
class GameObject;
class Image;
class ItemsLink;
class Label;
class LeaderboardLink;
class MergeController;
class ModeController;
class OutreachLink;
class ParticleSystem;
class RectTransform;
class ResourcesLink;
class SceneRefs;
class StatisticsLink;

class GameLifecycle : public Component {
public:
    explicit GameLifecycle(GameData& data);

    // ---- the frame and the start panel
    Ref<GameObject> logoPanel, titlePanel, titleCatImage1, titleCatImage2, titleCatImage3;
    Ref<GameObject> mainHeaderPanel, mainHeaderInfoPanel, mainFooterPanel, mainFooterInfoPanel;
    Ref<GameObject> startPanel, startTitleImage, startTitleCatImage1, startTitleCatImage2,
        startTitleCatImage3;
    Ref<GameObject> startTitleCatEffect1, startTitleCatEffect2, startTitleCatEffect3;
    Ref<GameObject> startButtonPanel, transitionPanel;
    // The start panel's best of each mode: "normalTopScoreText1"/"2", "speedTopScoreText1"/"2", "min..",
    // "score..".
    PerMode<std::array<Ref<Label>, 2>> topScoreTexts;
    Ref<GameObject> LockButtonEffectPanel, settingPanel, languagePanel, exitPanel, loadingPanel;
    // The main header's own "+" (to the shop's special offers) stays away while a game is on.
    Ref<GameObject> headerCatfishPlusButton;

    // ---- the play screen
    Ref<GameObject> playHeaderPanel, playHeaderInfoPanel, playFooterPanel, playFooterInfoPanel;
    // The play header's top-left plates (top score, score-mode progress, the game's coins).
    Ref<GameObject> ingameTopLeftPanel;
    Ref<Label> ingameScoreText1_Text, ingameScoreText2_Text, ingameTopScoreText1_Text,
        ingameTopScoreText2_Text;
    Ref<GameObject> ingameScoreScoreText1, coinPanel, leftTimePanel;
    Ref<Label> leftTimeText2_Text, leftTimeText3_Text;
    Ref<Image> countImage;
    Ref<Button> pauseButton;
    Ref<GameObject> pausePanel, playCoverPanel, playStartPanel, catfishPlusButton;
    Ref<Label> pauseGameModeTitleText, pauseGameModeDescriptionText;
    Ref<Label> playStartCountText_Text1, playStartCountText_Text2;
    Ref<GameObject> startLine, dangerousArea, ceiling;
    Ref<GameObject> tutorialPanel;
    std::vector<Ref<RectTransform>> tutorialPanel_Rect;
    // The new-cat panel, put aside by the pause panel to come back when play resumes.
    Ref<GameObject> ballDiscoverPanel;
    bool discoverHeldCheck = false;

    // ---- the play-again offer
    Ref<GameObject> playAgainPanel, playAgainADButton;
    Ref<Label> playAgainCountText_Text;
    Ref<Image> playAgainCountImage;

    // ---- the result panels
    Ref<GameObject> gameoverPanel, gameoverBackgroundPanel, gameoverSafeAreaPanel, gameoverTitleImage;
    Ref<GameObject> gameoverCatImage1, gameoverCatImage2, gameoverCatImage3;
    Ref<Image> gameoverCatImage1_Image, gameoverCatImage2_Image, gameoverCatImage3_Image;
    std::vector<std::string> gameoverCatImage1_Sprite, gameoverCatImage2_Sprite, gameoverCatImage3_Sprite;
    Ref<GameObject> gameoverScoreText1, gameoverScoreText2;
    Ref<Label> gameoverScoreText1_Text, gameoverScoreText2_Text, gameoverTopScoreText1_Text,
        gameoverTopScoreText2_Text;
    Ref<Label> gameoverCoinText1_Text, gameoverCoinText2_Text;
    Ref<GameObject> gameoverNormalText, gameoverSpeedText, gameoverMinText, gameoverScoreText;
    Ref<GameObject> gameoverRankPanel, gameoverADPanel1, gameoverADButton1, gameoverADPanel2,
        gameoverDoubleCoinPanel;
    Ref<Label> gameoverDoubleCoinText;
    Ref<GameObject> newRecordPanel, newRecordSkipButton, newRankText1, newRankText2, newRecordText1,
        newRecordText2;
    Ref<RectTransform> newRecordText_Rect;
    Ref<GameObject> skipButton, shareButton;
    std::vector<Ref<ParticleSystem>> groundParticle;
    // Set when the player leaves the result panel; the rank-loading animation watches it.
    bool returnToStartCheck = false;

    // ---- clocks in whole milliseconds that keep real time
    // Each frame's share of the clocks is a whole number of milliseconds; the fraction left over is carried
    // into the next frame, so that the clocks never drift from real time, at 60 Hz or any other rate.
    double clockCarryMs = 0.0;
    // playTime summed in double precision (a float sum of frame times drifts by a tenth of a second in
    // five minutes); resynchronised whenever playTime is set from outside the loop.
    double playTimeSum = 0.0;
    // The whole milliseconds of a frame of this many real seconds, the fraction kept in clockCarryMs.
    Clock TakeFrameClock(double seconds);

    // ---- the opening and the start panel (game/GameLifecycle_Opening.cpp)
    void OpeningFinished();
    void StartCatEffect1();
    void StartCatEffect2();
    void StartCatEffect3();
    void StartPanelButton();

    // ---- a game (game/GameLifecycle.cpp)
    void ResetGame(int mode);
    void ShowTutorial();
    void ShowTutorialMiddle(int page);
    void ShowTutorialComplete();
    void GameOver(ObjectHandle collider, GameOverCause cause);
    // Whether the ending game gets the play-again offer.
    bool OffersPlayAgain() const;
    void OpenPlayAgainPanel();
    void PlayAgainCloseButton();
    void PlayAgainCloseClickCheck();
    void StartPlayAgain();
    Sequence PlayAgainProcess3();

    // ---- pause and leaving (game/GameLifecycle_Pause.cpp)
    void PauseGame();
    void ResumeGame();
    void RetryGame();

    // ---- the tally and the results (game/GameLifecycle_Results.cpp)
    void NewRecordSkipButton();
    void ReturnToStartPanel();

    // ---- the start line and the danger zone (game/GameLifecycle_StartLine.cpp)
    void StartLineBlink();
    void StartLineBlinkLong();
    void DetectDangerousArea(int ignored);
    void ExitDangerousArea(int ignored);

    // A game is being played (balls drop), and in which mode.
    bool Playing() const { return play.gameStartCheck; }
    GameMode Mode() const { return play.gameModeNumber; }

    // Runs after delay seconds of game time (a cue after a pop, say).
    void After(float delay, std::function<void()> action);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void BindFrame(SceneRefs& scene);
    void BindPlayScreen(SceneRefs& scene);
    void BindResults(SceneRefs& scene);
    void RegisterMethods();
    void WriteBestLabels();
    Sequence OpeningAnimation();
    Sequence AfterSequence(float delay, std::function<void()> action);
    void UpdateClocks();
    void ModeClocks(Clock frame);
    void PlayAgainClock(Clock frame);
    void ResetPlayState(int mode);
    void DressPlayScreen(int mode);
    Sequence GameStartProcess();
    Sequence FirstBallProcess();
    Sequence QuitGameProcess();
    Sequence GameOverProcess();
    Sequence GameResultProcess();
    Sequence GameOverPanelProcess();
    bool DressResultPanel();
    std::string ResultBestText();
    void ResultCatPicture(int picture);
    bool NearRecord(bool failed) const;
    Sequence ReturnToStartProcess();
    void ShowStartPanelAgain();
    void FadeStartLine(float alpha, float duration, float delay);
    void StopStartLine();
    void HideGuideLine();
    void ShowPauseButton(bool shown);
    // Twice the game's coins to the wallet, once a game; false when they were paid already.
    bool CreditGameCoins();
    // The play screen's header, footer, pause button, start line and cover go (the results are left).
    void HidePlayScreen();
    void SetBothLabels(const Ref<Label>& a, const Ref<Label>& b, const std::string& text);
    std::string Translate(const std::string& term);

    SequenceHandle gameOverPanelSequence;
    SequenceHandle gameResultSequence;

    PlayState& play;
    BallsInPlay& balls;
    std::vector<ObjectHandle>& ballPool;
    PlayerProgress& player;
    const PlayerPreferences& preferences;
    const PerMode<ModeStatistics>& statistics;
    const Wallet& wallet;
    const GameRules& rules;

    ModeController* modes = nullptr;
    BallSpawner* spawner = nullptr;
    MergeController* merging = nullptr;
    ItemsLink* items = nullptr;
    AdvertsLink* adverts = nullptr;
    ResourcesLink* resources = nullptr;
    StatisticsLink* tally = nullptr;
    CloudSaveLink* cloud = nullptr;
    DecorationLink* decoration = nullptr;
    OutreachLink* outreach = nullptr;
    LeaderboardLink* leaderboards = nullptr;
};

}  // namespace purrfall
