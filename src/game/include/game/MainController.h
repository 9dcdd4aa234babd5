// The game controller's start-up, as a component of the game's controller object: it finds the concerns'
// links, notes the install and the version, has the save read, and passes the app's pause and quit on.
// Every concern is a component of its own beside it (docs/architecture.md): the game's parts
// (GameLifecycle, ModeController, BallSpawner, MergeController), the items, shops and advert rewards in
// economy, save data, cloud save and statistics in persistence, and the rest. The references to the
// shared data below are what the tests of the whole game read; code outside the object finds the parts
// with GameControllerPart (game/GameControllerObject.h).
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
#include "game/GameState.h"
#include "game/SceneRefs.h"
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
class SaveFile;
class BallController;
class DriverGameHooks;
class GameData;
class OutreachLink;
class SettingsLink;
class LeaderboardLink;
class SaveDataLink;
class CloudSaveLink;
class ModeController;
class MergeController;
class GameLifecycle;
struct ObjectTemplate;
class DecorationLink;

// The start-up of the controller object's concerns and the app's pause and quit; the game's parts and the
// concerns over them are components of their own beside it.
class MainController : public Component, public SingleInstance<MainController> {
public:
    // ---- counts that size the arrays
    static constexpr int catBallNumber = Decorations::CAT_COUNT;
    static constexpr int catAcc1Number = Decorations::ACCESSORY_COUNTS[0];
    static constexpr int catAcc2Number = Decorations::ACCESSORY_COUNTS[1];
    static constexpr int catAcc3Number = Decorations::ACCESSORY_COUNTS[2];
    static constexpr int catAcc4Number = Decorations::ACCESSORY_COUNTS[3];
    // The accessories of each slot, by slot index (slot - 1).
    static constexpr std::array<int, Decorations::SLOT_COUNT> catAccNumbers = Decorations::ACCESSORY_COUNTS;
    static constexpr int backgroundColorNumber = Decorations::BACKGROUND_COLOR_COUNT;
    static constexpr int backgroundNumber = Decorations::BACKGROUND_COUNT;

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

    // ---- scene references (named as in the scene file) of the concerns still on this class
    // The start panel's best of each mode: "normalTopScoreText1"/"2", "speedTopScoreText1"/"2", "min..",
    // "score..".
    PerMode<std::array<Ref<Label>, 2>> topScoreTexts;
    Ref<Label> headerCoinText_Text;
    Ref<Label> versionText_Text;
    Ref<GameObject> mainHeaderPanel, startPanel, playHeaderPanel, playAgainPanel;

    Ref<GameObject> LockButtonEffectPanel, settingPanel;
    Ref<GameObject> guidelineButtonXImage, PguidelineButtonXImage;
    Ref<GameObject> guideLine;

    // ---- operations
    // The write rule for the adverts' rewards still on this class (game/MainController_SaveRule.cpp): the
    // save-data store writes the key; when the write fails it shows the notice and the value stays in memory.
    // False when nothing was written. Everything else writes through SaveDataStore::Of(engine) itself.
    bool SaveInt(const std::string& key, int value);
    bool SaveString(const std::string& key, const std::string& value);
    SaveFile& Save();
    void OnApplicationPause(bool paused) override;

    // Panels of the frame that the opening puts away.
    Ref<GameObject> languagePanel, exitPanel, loadingPanel;

    // ---- the game's life is game/GameLifecycle.h; the pause of the app's return
    void PauseGame();

    // ---- the balls' components (game/BallSpawner.h)
    BallController* BallOf(ObjectHandle handle) const;

    // With the cloud save on, the save goes to the cloud too (game/MainController_SaveRule.cpp).
    void SaveAfterGame();

    // ---- the concerns that are components of their own on this object (found at Awake)
    OutreachLink* outreach = nullptr;
    SettingsLink* settings = nullptr;
    LeaderboardLink* leaderboards = nullptr;
    SaveDataLink* saveData = nullptr;
    CloudSaveLink* cloudSave = nullptr;
    DecorationLink* decoration = nullptr;
    // The game's own concerns beside this one.
    ModeController* modes = nullptr;
    BallSpawner* spawner = nullptr;
    MergeController* merging = nullptr;
    GameLifecycle* lifecycle = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindScene();
    void PublishState();
    void NoteInstallAndVersion();
};

}  // namespace purrfall
