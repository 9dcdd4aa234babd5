// The game controller: the one object that holds the state of the game - the current game (mode, score,
// clocks, the balls in the box), the player's progress and wallet as loaded from the save file, the effect
// pools, and the scene objects the game shows. Every other class reaches it through MainController::instance
// and reads or changes its fields directly.
//
// The operations are defined in one source file per concern, in the subsystem folder that owns it:
// game/MainController.cpp (core, start-up, per-frame loop), game/MainController_Modes.cpp,
// and so on; the concerns already moved out are components of their own (docs/architecture.md).
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "game/BallSpawner.h"
#include "game/CloudSaveLink.h"
#include "game/GameState.h"
#include "game/ResourcesLink.h"
#include "game/SceneRefs.h"
#include "game/StatisticsLink.h"
#include "storage/IntGrid.h"
#include "tween/Tween.h"
#include "ui/Picture.h"

namespace purrfall {

class Animator;
class Camera;
class Image;
class Label;
class RectTransform;
class Button;
class Graphic;
class ParticleSystem;
class SaveBatch;
class SaveFile;
class SettingsStore;
class BallController;
class DriverGameHooks;
class GameData;
class OutreachLink;
class SettingsLink;
class LeaderboardLink;
class SaveDataLink;
class ModeController;
class MergeController;
class ItemsLink;
class AdvertsLink;
struct ObjectTemplate;
class DecorationLink;

// The cloud slot as the last open described it: the confirm buttons save on top of it or read it.
struct CloudSaveSlot {
    bool exists = false;
    std::int64_t version = 0;
    std::string description;  // the time text of the last save
};

// The core's questions to the concerns above it (game/ResourcesLink.h and its neighbours) are answered here
// while those concerns still live on this class.
class MainController : public Component,
                       public SingleInstance<MainController>,
                       public ResourcesLink,
                       public StatisticsLink,
                       public CloudSaveLink {
public:
    // ---- counts that size the arrays
    static constexpr int catBallNumber = Decorations::CAT_COUNT;
    static constexpr int catAcc1Number = 21;
    static constexpr int catAcc2Number = 19;
    static constexpr int catAcc3Number = 19;
    static constexpr int catAcc4Number = 10;
    // The accessories of each slot, by slot index (slot - 1).
    static constexpr std::array<int, Decorations::SLOT_COUNT> catAccNumbers{catAcc1Number, catAcc2Number,
                                                                            catAcc3Number, catAcc4Number};
    static constexpr int backgroundColorNumber = 11;
    static constexpr int backgroundNumber = 10;

    explicit MainController(GameData& data);

    // ---- wallet and progress (loaded from the save file)
    // The shared data, owned by the object's GameData component.
    Wallet& wallet;
    PlayerProgress& player;
    PlayerPreferences& preferences;
    Decorations& decorations;

    PerMode<ModeStatistics>& statistics;

    // ---- settings and app state
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    bool cloudSaveCheck = false;
    bool manualCloudSaveCheck = false;
    bool cloudLoadCheck = false;
    CloudSaveSlot cloudSaveMetadata;
    std::string cloudSaveText;
    // The cloud-save passphrase comes from the configuration, never from code.
    std::string cloudSavePassphrase;

    // ---- the current game
    PlayState& play;
    // The rules of play and the current game's balls, shared through GameData.
    float& gameTimeScale;
    float& speedModeDropTime;
    int& minModeTime;
    int& scoreModeGoalScore;

    // ---- balls
    std::vector<ObjectHandle>& ballPool;
    int& ballGravityScale;
    ObjectHandle& currentBall;
    ObjectHandle& lastFallingBall;
    ObjectHandle& gameMaxBall;
    int& gameMaxBallNumber;
    int& nowBallNumber;
    int& nextBallNumber;
    int& ballSerialNumber;
    int& lastMergeBallID1;
    int& lastMergeBallID2;

    // ---- where the waiting cat hangs (game/BallSpawner.h)
    static constexpr float WAITING_Y = BallSpawner::WAITING_Y;

    // ---- clocks in whole milliseconds that keep real time
    // Each frame's share of the clocks is a whole number of milliseconds; the fraction left over is carried
    // into the next frame, so that the clocks never drift from real time, at 60 Hz or any other rate.
    double clockCarryMs = 0.0;
    // playTime summed in double precision (a float sum of frame times drifts by a tenth of a second in
    // five minutes); resynchronised whenever playTime is set from outside the loop.
    double playTimeSum = 0.0;
    // The whole milliseconds of a frame of this many real seconds, the fraction kept in clockCarryMs.
    Clock TakeFrameClock(double seconds);

    // ---- scene references (named as in the scene file)
    Ref<Label> ingameScoreText1_Text, ingameScoreText2_Text;
    // The start panel's best of each mode: "normalTopScoreText1"/"2", "speedTopScoreText1"/"2", "min..",
    // "score..".
    PerMode<std::array<Ref<Label>, 2>> topScoreTexts;
    Ref<Label> headerCoinText_Text;
    Ref<Label> versionText_Text;

    Ref<GameObject> logoPanel, titlePanel, titleCatImage1, titleCatImage2, titleCatImage3;
    Ref<GameObject> mainHeaderPanel, mainHeaderInfoPanel, mainFooterPanel, mainFooterInfoPanel;
    Ref<GameObject> startPanel, startTitleImage, startTitleCatImage1, startTitleCatImage2,
        startTitleCatImage3;
    Ref<GameObject> startTitleCatEffect1, startTitleCatEffect2, startTitleCatEffect3;
    Ref<GameObject> startButtonPanel, transitionPanel;

    Ref<GameObject> playHeaderPanel, playHeaderInfoPanel, playFooterPanel, playFooterInfoPanel;
    // The play header's top-left plates (top score, score-mode progress, the game's coins).
    Ref<GameObject> ingameTopLeftPanel;
    Ref<GameObject> leftTimePanel;
    Ref<Label> leftTimeText2_Text, leftTimeText3_Text;
    Ref<Image> countImage;
    Ref<GameObject> playAgainPanel;
    Ref<Label> playAgainCountText_Text;
    Ref<Image> playAgainCountImage;

    Ref<GameObject> LockButtonEffectPanel, settingPanel;
    Ref<GameObject> guidelineButtonXImage, PguidelineButtonXImage;
    Ref<GameObject> guideLine;

    // ---- operations
    // Core (game/MainController.cpp)
    void OpeningFinished();
    // Lifecycle (game/MainController_Lifecycle.cpp)
    void GameOver(ObjectHandle collider, GameOverCause cause);
    void PlayAgainCloseButton();
    void StartCatEffect1();
    void StartCatEffect2();
    void StartCatEffect3();
    // The write rule (game/MainController_SaveRule.cpp, through the save-data store): write the key; when the
    // write fails (full storage, or any other refusal) show the notice and go on with the value in memory.
    // False when nothing was written.
    bool SaveInt(const std::string& key, int value);
    bool SaveBool(const std::string& key, bool value);
    bool SaveFloat(const std::string& key, float value);
    bool SaveString(const std::string& key, const std::string& value);
    bool SaveIntArray(const std::string& key, const std::vector<int>& value);
    bool SaveIntGrid(const std::string& key, const IntGrid& value);
    // Several keys as one unit (a purchase, a statistics group): all written, or none and the notice.
    bool SaveKeys(const SaveBatch& batch);
    SaveFile& Save();
    SettingsStore& Settings();
    // Runs after delay seconds of game time (a cue after a pop, say).
    void After(float delay, std::function<void()> action);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Panels of the frame that the opening puts away.
    Ref<GameObject> languagePanel, exitPanel, loadingPanel;

    // ---- a game's life: start, tutorial, pause, leaving, the end, the play-again, the tally and the
    // result panel (game/MainController_Lifecycle.cpp, persistence/MainController_Statistics.cpp)
    Ref<Button> pauseButton;
    Ref<GameObject> pausePanel, playCoverPanel, playStartPanel, catfishPlusButton, playAgainADButton;
    // The main header's own "+" (to the shop's special offers) stays away while a game is on.
    Ref<GameObject> headerCatfishPlusButton;
    Ref<Label> pauseGameModeTitleText, pauseGameModeDescriptionText;
    Ref<Label> playStartCountText_Text1, playStartCountText_Text2;
    Ref<GameObject> startLine, dangerousArea, ceiling, coinPanel, ingameScoreScoreText1;
    Ref<Label> ingameTopScoreText1_Text, ingameTopScoreText2_Text;
    Ref<GameObject> tutorialPanel;
    // The new-cat panel, put aside by the pause panel to come back when play resumes.
    Ref<GameObject> ballDiscoverPanel;
    bool discoverHeldCheck = false;
    std::vector<Ref<RectTransform>> tutorialPanel_Rect;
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

    void StartPanelButton();
    void ResetGame(int mode);
    void ShowTutorial();
    void ShowTutorialMiddle(int page);
    void ShowTutorialComplete();
    void PauseGame();
    void ResumeGame();
    void RetryGame();
    void PlayAgainCloseClickCheck();
    // Whether the ending game gets the play-again offer.
    bool OffersPlayAgain() const;
    void OpenPlayAgainPanel();
    void StartPlayAgain();
    Sequence PlayAgainProcess3();
    void NewRecordSkipButton();
    void ReturnToStartPanel();
    void StartLineBlink();
    void StartLineBlinkLong();
    void DetectDangerousArea(int ignored);
    void ExitDangerousArea(int ignored);
    // The statistics step and record check of the tally.
    void UpdateStatistics() override;
    // Pops a ball away with the next pooled effect (game/MergeController.h), for the items.
    void PopBallAway(GameObject& ball);

    // ---- the guide line and the balls' components (game/BallSpawner.h)
    void MakeGuideLine();
    void AttachGuideLine(GameObject& ball);
    void DetachGuideLine();
    BallController* BallOf(ObjectHandle handle) const;

    // ---- the cloud save (persistence/MainController_CloudSave.cpp)
    Ref<GameObject> internetErrorPanel, saveDataPanel, saveSuccessPanel, saveFailPanel, loadDataPanel,
        loadSuccessPanel, loadFailPanel, loadOkButton, loadCancelButton;
    Ref<Label> lastSaveText1, lastSaveText2;

    // Binds the cloud panels and chooses the services' backend (Awake).
    void AwakeServices();
    void RegisterServicesMethods();

    void SaveDataToCloudManual();
    void ClickSaveData();
    void SaveDataToCloud();
    void SaveDataToCloudCancel();
    void ClickLoadData();
    void LoadDataFromCloud();
    void OpenCloudSaveForSave();
    void OpenCloudSaveForLoad();
    void WriteCloudSave(const CloudSaveSlot& slot, const std::string& bytes);
    void ReadCloudSave(const CloudSaveSlot& slot);
    void OnSignInForSave(bool success);
    void OnSignInForLoad(bool success);
    void OnSavedGameOpenedForSave(bool success, const CloudSaveSlot& slot);
    void OnSavedGameOpenedForLoad(bool success, const CloudSaveSlot& slot);
    void OnSavedGameWritten(bool success);
    void OnSavedGameDataRead(bool success, const std::string& bytes);
    // The slot's payload: Base64 of the AES-128-CBC encryption; Decrypt gives nothing for a payload that
    // is not Base64 or does not decrypt with the passphrase.
    static std::string Encrypt(const std::string& text, const std::string& passphrase);
    static std::optional<std::string> Decrypt(const std::string& text, const std::string& passphrase);
    // The connectivity check's word on being online (the driver's network override first).
    bool CloudOnline() const;
    // A cloud request the player waits for covers the screen with loadingPanel for at most the services'
    // request time-out (real time, from the tap; the connectivity check it starts with is bounded by its own
    // time-out). Past that the request counts as failed, and its late answer is dropped: each shown wait
    // has a ticket, and only the current one's answers act (0: an automatic save, never dropped).
    int cloudTicket = 0;
    bool cloudWaitCheck = false;
    bool cloudCheckRunning = false;
    double cloudWaitSeconds = 8.0;
    int BeginCloudWait(bool load);
    void EndCloudWait();
    bool CloudAnswerLive(int ticket) const;
    // The ticket a request started now carries: the shown wait's while one is open, else 0.
    int CloudRequestTicket() const;
    Sequence CloudWaitProcess(int ticket, bool load);
    // A manual save or a load asks the network first; offline shows internetErrorPanel.
    Sequence CloudCheckProcess(int ticket, bool load);
    void StartCloudSave();
    void StartCloudLoad();

    // ---- analytics of a finished game (persistence/MainController_Statistics.cpp)
    // The score or time band, the coin band and the play-end outcome of the game just tallied.
    void SendGameEndAnalytics();

    // ---- the core's links, answered for the concerns still on this class
    // (economy/, persistence/MainController_GameLinks.cpp)
    void AddCoins(int delta) override;
    void ItemButtonsOn() override;
    std::string BallPreviewPicture(int levelIndex) const override;
    void SaveAfterGame() override;

    // ---- the concerns that are components of their own on this object (found at Awake)
    OutreachLink* outreach = nullptr;
    SettingsLink* settings = nullptr;
    LeaderboardLink* leaderboards = nullptr;
    SaveDataLink* saveData = nullptr;
    DecorationLink* decoration = nullptr;
    // The game's own concerns beside this one.
    ModeController* modes = nullptr;
    BallSpawner* spawner = nullptr;
    MergeController* merging = nullptr;
    ItemsLink* items = nullptr;
    AdvertsLink* adverts = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindScene();
    void PublishState();
    Sequence AfterSequence(float delay, std::function<void()> action);
    void NoteInstallAndVersion();
    void FillPools();
    void WriteBestLabels();
    Sequence OpeningAnimation();
    void BindLifecycle();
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
    void UpdateClocks();
};

}  // namespace purrfall
