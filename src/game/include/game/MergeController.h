// Merging and scoring, as a component of the game's controller object: the pair record behind the merge
// decision, the merged ball, points and coins by the combo step, the score and coin labels, the pooled
// score, coin and merge pops, the combo banner, the panel that greets a new cat and the score mode's goal.
// It answers the scene's ResetCombo, DiscoverNewBall and DiscoverNewBallComplete.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/GameState.h"

namespace purrfall {

class Animator;
class BallController;
class BallSpawner;
class Camera;
class GameData;
class GameObject;
class ItemsLink;
class GameLifecycle;
class Label;
class RectTransform;

class MergeController : public Component {
public:
    static constexpr int effectPopNumber = 10;
    static constexpr int coinTextPopNumber = 5;
    static constexpr int scoreTextPopNumber = 10;

    explicit MergeController(GameData& data);

    // ---- the effect pools (filled at start-up, used in rotation)
    std::vector<Ref<GameObject>> effectPops;
    std::vector<Ref<Animator>> effectPopAnimators;
    int effectPopIndex = 0;
    std::vector<Ref<GameObject>> coinTextPops;
    std::vector<Ref<RectTransform>> coinTextPopRects;
    std::vector<Ref<RectTransform>> coinTextPopImageRects;
    std::vector<Ref<RectTransform>> coinTextPopTextRects;
    int coinTextPopIndex = 0;
    std::vector<Ref<GameObject>> scoreTextPops;
    std::vector<Ref<RectTransform>> scoreTextPopRects;
    std::vector<Ref<RectTransform>> scoreTextPopTextRects;
    std::vector<Ref<Label>> scoreTextPopTexts;
    std::vector<Ref<Label>> scoreTextPopBackTexts;  // the dark copy under each
    int scoreTextPopIndex = 0;

    // ---- scene references
    Ref<Label> ingameScoreText1_Text, ingameScoreText2_Text, ingameCoinText1_Text, ingameCoinText2_Text;
    Ref<GameObject> coinEffectPanel, scoreEffectPanel;
    Ref<GameObject> comboPanel, ballDiscoverPanel, newBallImage;
    Ref<RectTransform> comboPanel_Rect, ballDiscoverPanel_Rect, ingameScoreScoreText1_Rect, canvasRectT,
        coinFish_Rect;
    Ref<Label> comboText_Text, catNameText_Text, ingameScoreScoreText1_Text, ingameScoreScoreText2_Text;
    Ref<Camera> mainCamera;

    // The merge decision's record of the last merged pair.
    void StoreBallNumber(int id1, int id2);
    bool CheckBallNumber1(int id) const;
    bool CheckBallNumber2(int id) const;
    // A merge's neighbours within 1.2 radii are startled.
    void FindAroundBall(BallController& ball, Vec3 position, float radius);
    // The ball of level index `level` made where two merged, with its points, coins, pops and combo.
    void MergeBall(int level, Vec3 position, BallController& survivor, int step);
    // The score (in score mode out of the goal) and the game's coins, in both of their labels.
    void DisplayScore(int value);
    void DisplayCoin(int value);
    void ComboEffect(int count);
    void ResetCombo();
    void DiscoverNewBall();
    void DiscoverNewBallComplete();
    // Pops a ball away with the next pooled effect: its level sizes the effect; BoomSound.
    void PopBallAway(GameObject& ball);
    void PlayEffectAt(Vec3 position, float scaleFactor);
    // Screen position of a world point on the canvas, as the pops are placed.
    Vec2 CanvasPositionOf(Vec3 world) const;

protected:
    void Awake() override;
    void Start() override;

private:
    void FillPools();
    void PublishState();
    GameObject* MakeMergedBall(int level, Vec3 position);
    void NoteBiggest(int level, GameObject& made);
    void PopCoins(int bonus, Vec2 at);
    void PopScore(int points, Vec2 at);
    void PopMergeEffect(Vec3 position, int level);
    void CountCombo();

    PlayState& play;
    BallsInPlay& balls;
    std::vector<ObjectHandle>& ballPool;
    PlayerProgress& player;
    const PlayerPreferences& preferences;
    const GameRules& rules;
    ItemsLink* items = nullptr;
    BallSpawner* spawner = nullptr;
    GameLifecycle* lifecycle = nullptr;
};

}  // namespace purrfall
