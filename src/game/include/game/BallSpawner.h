// Spawning and dropping, as a component of the game's controller object: the next ball and the waiting one
// at the top, the next-ball preview, the guide line under the waiting ball, the item bar's entrance, the
// speed mode's drop clock and the balls' gravity by frame rate; also what the headless driver plays through
// (the "balls" state, drop and autoplay). It answers the scene's SpawnBall, StartSpeedModeClock,
// ShowNextCatBall, BallDropDown, GuidelineButton, ChangeGravityScale and ChangeFPS.
//
// The balls of the game (BallsInPlay) and the pool are GameData's, lent by reference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ref.h"
#include "game/GameState.h"

namespace purrfall {

class BallController;
class Camera;
class DriverGameHooks;
class GameData;
class GameObject;
class Image;
class ItemsLink;
class RectTransform;
class ResourcesLink;
struct ObjectTemplate;

class BallSpawner : public Component {
public:
    static constexpr int catBallNumber = 11;
    // Where the waiting cat hangs: low enough that the biggest cat that can wait (level 5, hat included)
    // stays below the play header wherever it is aimed, and still above the box (y 650), so it never counts
    // as a ball in it.
    static constexpr float WAITING_Y = 670.0f;

    explicit BallSpawner(GameData& data);

    // Ball templates by level index (scene templates "ballPrefab1".."ballPrefab11").
    std::vector<const ObjectTemplate*> ballPrefab;
    const ObjectTemplate* guideLine_Original = nullptr;
    Ref<GameObject> guideLine;
    Ref<GameObject> nextCatBallPanel, nextCatBall;
    Ref<Image> nextCatBall_Image;
    Ref<GameObject> playFooterPanel, playFooterInfoPanel, settingPanel;
    Ref<GameObject> guidelineButtonXImage, PguidelineButtonXImage;
    Ref<GameObject> newBallImage, ballDiscoverPanel;
    // The tutorial's pages, whose pictures a new player's first game makes ahead.
    std::vector<Ref<RectTransform>> tutorialPanel_Rect;
    Ref<Image> countImage;
    Ref<Camera> mainCamera;
    // The frame time smoothed over a game's frames, and the frame time it is measured against.
    float smoothDeltaTime = 0.0f;
    float frameRateBase = 0.0f;
    // The frame-rate band ChangeFPS applied last (gravity 50, 100, 400).
    bool fpsLowCheck = false, fpsMiddleCheck = false, fpsHighCheck = false;

    // The next ball in 0.75 s (after a drop).
    void MakeBall();
    void SpawnBall();
    // The pending next ball is called off (the game ends).
    void CancelSpawn();
    void StartSpeedModeClock();
    void ShowNextCatBall(int ballIndex);
    // Slides the item bar in, once a game (not in speed mode, whose bar stays hidden).
    void ShowItemBar();
    void BallDropDown();
    void GuidelineButton();
    void ChangeGravityScale();
    void ChangeFPS();
    // A frame of play: its time goes into smoothDeltaTime.
    void NoteFrame(float deltaTime);
    // The guide line under a waiting ball, made (hidden) from its template on first use.
    void MakeGuideLine();
    void AttachGuideLine(GameObject& ball);
    void DetachGuideLine();
    // Starts making the pictures a game can show (every face of the cats met so far and of the next, what
    // they wear, the play screen and its pops, the next new cat's portrait) on worker threads.
    void PrefetchPlayPictures();
    // The picture of a cat on the panel that greets it the first time it is made.
    static std::string PortraitPicture(int level);
    // The ball component of a pool entry, or null once it is gone.
    BallController* BallOf(ObjectHandle handle) const;

    PlayState& play;
    BallsInPlay& balls;
    std::vector<ObjectHandle>& ballPool;
    const PlayerProgress& player;
    PlayerPreferences& preferences;
    const GameRules& rules;
    ItemsLink* items = nullptr;

protected:
    void Awake() override;
    void Start() override;

private:
    void PublishState();
    void SetGravityOfLooseBalls(float scale, bool kick);

    ResourcesLink* resources = nullptr;
    // What the headless driver plays through (drop, autoplay).
    std::shared_ptr<DriverGameHooks> ballHooks;
};

}  // namespace purrfall
