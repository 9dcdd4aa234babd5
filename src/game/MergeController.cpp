// Merging and scoring: the pair record of the merge decision, the merged ball, points and coins by the
// combo step, the score, coin and merge pops, the combo banner, the new-cat panel and the score-mode goal.
#include "game/MergeController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/CoinEffectController.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "game/ItemsLink.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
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
// Carries out a merge from the new ball to the score: MergeBall makes the next cat, records a new
// highest level, pays coins and points by the step, plays the pops and counts the combo, and in
// score mode ends the game at the goal. The pops come from pools that Awake fills once and that
// are then used in rotation, resting far off the canvas at this position. Scores, ball numbers and
// the player's record belong to GameData. Awake has to bind the scene before the pools are filled,
// and Start finds the camera that places the pops.
constexpr Vec2 PARKED{0.0f, 4000.0f};

void WriteBoth(const Ref<Label>& a, const Ref<Label>& b, const std::string& text) {
    if (a) a->text = text;
    if (b) b->text = text;
}

// The next element of a pool used in rotation.
int TakeNext(int& index, int size) {
    // With a size of 3 the calls return 0, 1, 2 and then 0 again, so the pop used longest ago is
    // taken next, even if it is still moving. Callers leave before this when their pool is empty,
    // since the returned index is used directly.
    const int taken = index;
    index = size > 0 ? (index + 1) % size : 0;
    return taken;
}

// Pads to the form the name terms use: 7 becomes "07" and 12 stays "12".
std::string TwoDigits(int level) {
    return (level < 10 ? "0" : "") + std::to_string(level);
}

// The instance can be null, so callers test the result before playing a sound.
SoundManager* Sound() {
    return SoundManager::instance;
}
}  // namespace

MergeController::MergeController(GameData& data)
    : play(data.play),
      balls(data.balls),
      ballPool(data.ballPool),
      player(data.player),
      preferences(data.preferences),
      rules(data.rules) {
    // CountCombo and NoteBiggest start the first two of these by name after a delay, so the
    // strings here and there have to match.
    RegisterMethod("ResetCombo", &MergeController::ResetCombo);
    RegisterMethod("DiscoverNewBall", &MergeController::DiscoverNewBall);
    RegisterMethod("DiscoverNewBallComplete", &MergeController::DiscoverNewBallComplete);
}

void MergeController::Awake() {
    // These three sit on the same object and may be absent, so later code tests each pointer
    // before using it.
    items = Object().GetComponent<ItemsLink>();
    spawner = Object().GetComponent<BallSpawner>();
    lifecycle = Object().GetComponent<GameLifecycle>();
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_LABEL(ingameScoreText1);
    PURRFALL_BIND_LABEL(ingameScoreText2);
    PURRFALL_BIND_LABEL(ingameCoinText1);
    PURRFALL_BIND_LABEL(ingameCoinText2);
    PURRFALL_BIND_OBJECT(coinEffectPanel);
    PURRFALL_BIND_OBJECT(scoreEffectPanel);
    PURRFALL_BIND_OBJECT(comboPanel);
    comboPanel_Rect = scene.Get<RectTransform>("comboPanel");
    comboText_Text = scene.Get<Label>("comboText");
    PURRFALL_BIND_OBJECT(ballDiscoverPanel);
    ballDiscoverPanel_Rect = scene.Get<RectTransform>("ballDiscoverInnerPanel");
    PURRFALL_BIND_OBJECT(newBallImage);
    catNameText_Text = scene.Get<Label>("ballDiscoverCatNameText");
    ingameScoreScoreText1_Text = scene.Get<Label>("ingameScoreScoreText1");
    ingameScoreScoreText2_Text = scene.Get<Label>("ingameScoreScoreText2");
    ingameScoreScoreText1_Rect = scene.Get<RectTransform>("ingameScoreScoreText1");
    coinFish_Rect = scene.Get<RectTransform>("coinFish");
    PublishState();
    // Has to follow the bindings above, because the coin and score pops become children of
    // coinEffectPanel and scoreEffectPanel.
    FillPools();
}

void MergeController::Start() {
    mainCamera = Ref<Camera>(Camera::Main(GetEngine()));
}

void MergeController::PublishState() {
    // Extends the "controller" section that the main controller also publishes to. The pool sizes
    // are included, so a template missing from the scene shows up as a size of 0.
    GetEngine().Service<StateSections>().Extend(
        "controller",
        [this] {
            return nlohmann::json{
                {"effectPopIndex", effectPopIndex},       {"coinTextPopIndex", coinTextPopIndex},
                {"scoreTextPopIndex", scoreTextPopIndex}, {"effectPops", effectPops.size()},
                {"coinTextPops", coinTextPops.size()},    {"scoreTextPops", scoreTextPops.size()}};
        },
        Handle());
}

// Builds the pools as parallel lists: entry i of each list in a group belongs to the same pop. A
// missing component is stored as a null entry, which keeps the indexes in step. A missing template
// adds to none of the lists, and the pop methods then return at once.
void MergeController::FillPools() {
    Engine& engine = GetEngine();
    const Vec3 parked{0, 4000, 0};
    auto make = [&](const char* name, GameObject* parent) -> GameObject* {
        const ObjectTemplate* t = engine.FindTemplate(name);
        if (!t) {
            Log::Error(std::string("The scene has no template ") + name);
            return nullptr;
        }
        GameObject& o = engine.Instantiate(*t, parked, nullptr);
        // The parent is set before the anchored position, which is measured against the parent.
        // Setting it the other way round would not ensure that the pop rests at the parked place.
        if (parent) o.SetParent(parent, false);
        if (auto* rect = o.GetComponent<RectTransform>()) rect->SetAnchoredPosition(parked.XY());
        return &o;
    };
    for (int i = 0; i < effectPopNumber; ++i)
        if (GameObject* o = make("effect_pop_Prefab", nullptr)) {
            effectPops.emplace_back(o);
            effectPopAnimators.emplace_back(o->GetComponent<Animator>());
        }
    for (int i = 0; i < coinTextPopNumber; ++i)
        if (GameObject* o = make("coinText_pop_Prefab", coinEffectPanel.Get())) {
            coinTextPops.emplace_back(o);
            coinTextPopRects.emplace_back(o->GetComponent<RectTransform>());
            GameObject* image = o->FindChild("Image");
            GameObject* text = o->FindChild("CoinText");
            coinTextPopImageRects.emplace_back(image ? image->GetComponent<RectTransform>() : nullptr);
            coinTextPopTextRects.emplace_back(text ? text->GetComponent<RectTransform>() : nullptr);
            // The image and the coin text start transparent, so a pop shows nothing before its
            // first use.
            for (GameObject* child : {image, text})
                if (child)
                    if (auto* g = child->GetComponent<Graphic>()) g->color.a = 0.0f;
        }
    for (int i = 0; i < scoreTextPopNumber; ++i)
        if (GameObject* o = make("scoreText_pop_Prefab", scoreEffectPanel.Get())) {
            scoreTextPops.emplace_back(o);
            scoreTextPopRects.emplace_back(o->GetComponent<RectTransform>());
            GameObject* text = o->FindChild("ScoreText");
            scoreTextPopTextRects.emplace_back(text ? text->GetComponent<RectTransform>() : nullptr);
            Label* label = text ? text->GetComponent<Label>() : nullptr;
            // The front and back labels start empty and get their number from PopScore.
            if (label) label->text.clear();
            scoreTextPopTexts.emplace_back(label);
            GameObject* back = o->FindChild("ScoreTextBack");
            Label* backLabel = back ? back->GetComponent<Label>() : nullptr;
            if (backLabel) backLabel->text.clear();
            scoreTextPopBackTexts.emplace_back(backLabel);
        }
}

// Takes the new total, not the amount to add, so MergeBall passes the current count plus the
// bonus. The stored number and both labels change together.
void MergeController::DisplayCoin(int value) {
    play.gameCoinNumber = value;
    SetText(ingameCoinText1_Text, std::to_string(value));
    SetText(ingameCoinText2_Text, std::to_string(value));
}

void MergeController::PlayEffectAt(Vec3 position, float scaleFactor) {
    if (effectPops.empty()) return;
    // Shares its index with PopMergeEffect, so both kinds of effect take turns in one pool. The
    // index moves on even when the object at this place is gone, so the next call tries another
    // one.
    effectPopIndex %= int(effectPops.size());
    GameObject* effect = effectPops[std::size_t(effectPopIndex)].Get();
    Animator* animator = effectPopAnimators[std::size_t(effectPopIndex)].Get();
    effectPopIndex = (effectPopIndex + 1) % int(effectPops.size());
    if (!effect) return;
    effect->SetPosition(position);
    effect->transform.localScale = effect->transform.localScale * scaleFactor;
    if (animator) animator->SetTrigger("Start");
}

// The effect grows with the level: level 3 gives a factor of 0.75, and a tag that yields less than
// 1 is treated as level 1 and gives 0.25. The ball is shrunk to nothing here but stays in ballPool
// and is not destroyed by this method.
void MergeController::PopBallAway(GameObject& ball) {
    const int level = std::max(1, BallController::LevelOfTag(ball.Tag()));
    PlayEffectAt(ball.Position(), float(level) * 0.25f);
    ball.transform.localScale = {0, 0, 1};
    if (Sound()) Sound()->BoomSound();
}

// Stores the pair in ascending order, so 9 and 4 are kept as 4 and 9, whichever ball reports
// first.
void MergeController::StoreBallNumber(int id1, int id2) {
    balls.lastMergeBallID1 = std::min(id1, id2);
    balls.lastMergeBallID2 = std::max(id1, id2);
}

// True when the id differs from the lower one of the stored pair; CheckBallNumber2 does the same
// for the higher one. After the pair 4 and 9, id 4 gives false here and true there, so it matters
// which id goes to which method.
bool MergeController::CheckBallNumber1(int id) const {
    return id != balls.lastMergeBallID1;
}
bool MergeController::CheckBallNumber2(int id) const {
    return id != balls.lastMergeBallID2;
}

// Searches a circle a fifth wider than the given radius, so a radius of 0.5 reaches 0.6 and takes
// in close neighbours. The ball itself, the ground and the finish are left out, as is whatever has
// no BallController.
void MergeController::FindAroundBall(BallController& ball, Vec3 position, float radius) {
    for (Collider2D* collider :
         PhysicsWorld::Of(GetEngine()).OverlapCircleAll(position.XY(), 1.2f * radius)) {
        GameObject& o = collider->Object();
        if (&o == &ball.Object() || o.CompareTag("Ground") || o.CompareTag("Finish")) continue;
        if (auto* neighbour = o.GetComponent<BallController>()) neighbour->ChangeOhFace();
    }
}

// Turns a world position into canvas units measured from the canvas centre. On a screen of 1080 by
// 1920 with a canvas of 720 by 1280, pixel (270, 480) gives the shares 0.25 and 0.75 and so (-180,
// 320). The vertical share is flipped because pixels count down from the top and the canvas counts
// up. Without a camera, a canvas or a screen size the result is a default Vec2.
Vec2 MergeController::CanvasPositionOf(Vec3 world) const {
    const Camera* camera = mainCamera.Get();
    const RectTransform* canvas = canvasRectT.Get();
    const Screen& screen = Screen::Of(GetEngine());
    if (!camera || !canvas || screen.Width() <= 0 || screen.Height() <= 0) return {};
    const Vec2 pixel = camera->WorldToScreen(world);
    const float vx = pixel.x / float(screen.Width());
    const float vy = 1.0f - pixel.y / float(screen.Height());
    const Vec2 size = canvas->Size();
    return {vx * size.x - size.x * 0.5f, vy * size.y - size.y * 0.5f};
}

// The level counts from 0 and the name from 1: level 2 with serial 12 gives "Ball_3_12_m", where
// the ending marks a merged ball. Null means there is no spawner or no template for this level,
// and then neither the pool nor the serial changes.
GameObject* MergeController::MakeMergedBall(int level, Vec3 position) {
    const ObjectTemplate* prefab = level >= 0 && spawner && level < int(spawner->ballPrefab.size())
                                       ? spawner->ballPrefab[std::size_t(level)]
                                       : nullptr;
    if (!prefab) return nullptr;
    GameObject& made = GetEngine().Instantiate(*prefab, position);
    made.transform.localRotation = 0.0f;
    made.SetName("Ball_" + std::to_string(level + 1) + "_" + std::to_string(balls.ballSerialNumber) + "_m");
    ballPool.push_back(made.Handle());
    ++balls.ballSerialNumber;
    return &made;
}

// A cat never seen in this game, and perhaps never seen at all.
void MergeController::NoteBiggest(int level, GameObject& made) {
    // The highest level of this game goes up by one in a call, and the ball just made becomes
    // gameMaxBall. Merges at or below that level leave both alone.
    if (balls.gameMaxBallNumber < level) {
        ++balls.gameMaxBallNumber;
        balls.gameMaxBall = made.Handle();
    }
    // Compared after the game's own maximum has been raised, so a new record is seen in the same
    // merge. It is written to the save data at once, while the panel waits half a second so that
    // the merge can be seen first.
    if (balls.gameMaxBallNumber > player.maxBallNumber) {
        player.maxBallNumber = balls.gameMaxBallNumber;
        SaveDataStore::Of(GetEngine()).WriteInt("MaxBallNumber", player.maxBallNumber);
        Invoke("DiscoverNewBall", 0.5f);
    }
}

void MergeController::PopCoins(int bonus, Vec2 at) {
    if (coinTextPops.empty()) return;
    const int i = TakeNext(coinTextPopIndex, int(coinTextPops.size()));
    if (RectTransform* rect = coinTextPopRects[std::size_t(i)].Get()) rect->SetAnchoredPosition(at);
    if (GameObject* pop = coinTextPops[std::size_t(i)].Get()) {
        // The fish effect stops growing at 5 but the label shows the full bonus: a bonus of 8
        // passes 5 to the effect and writes "+8".
        if (auto* fish = pop->GetComponent<CoinEffectController>()) fish->CatFishEffect(std::min(bonus, 5));
        if (GameObject* text = pop->FindChild("CoinText"))
            if (auto* label = text->GetComponent<Label>()) label->text = "+" + std::to_string(bonus);
        if (auto* animator = pop->GetComponent<Animator>()) animator->SetTrigger("Start");
    }
}

void MergeController::PopScore(int points, Vec2 at) {
    if (scoreTextPops.empty()) return;
    const int i = TakeNext(scoreTextPopIndex, int(scoreTextPops.size()));
    for (const auto* texts : {&scoreTextPopTexts, &scoreTextPopBackTexts})
        if (Label* text = (*texts)[std::size_t(i)].Get()) text->text = std::to_string(points);
    if (RectTransform* rect = scoreTextPopRects[std::size_t(i)].Get()) {
        rect->SetAnchoredPosition(at);
        GameObject& pop = rect->Object();
        TweenManager& tweens = TweenManager::Of(GetEngine());
        // A pop taken again may still be rising from its last use. Without this, the old tween
        // would keep pulling at it and its completion would park the pop while the new number is
        // showing.
        tweens.Kill(pop.Handle());
        // Read after the pop has been placed, so the rise of 30 starts at the merge and not at the
        // parked position.
        const Vec3 from = pop.transform.localPosition;
        // The callback runs more than a second later, when the pop may be gone, so it holds a Ref
        // and tests it instead of keeping the plain pointer.
        Ref<RectTransform> parked(rect);
        tweens.LocalMove(pop, {from.x, from.y + 30.0f, 0.0f}, 1.15f).OnComplete([parked] {
            if (parked) parked->SetAnchoredPosition(PARKED);
        });
    }
}

// The factor is (level + 1.5) / 4, so level index 2 gives 0.875 and takes a resting scale of 100
// to 87.5.
void MergeController::PopMergeEffect(Vec3 position, int level) {
    if (effectPops.empty()) return;
    const int i = TakeNext(effectPopIndex, int(effectPops.size()));
    if (GameObject* effect = effectPops[std::size_t(i)].Get()) {
        effect->SetPosition(position);
        // The end of its animation parks the effect at its resting scale of 100 (MoveOrigin), so its
        // current scale is the one to grow from.
        effect->transform.localScale = effect->transform.localScale * ((float(level) + 1.5f) * 0.25f);
        if (Animator* animator = effectPopAnimators[std::size_t(i)].Get()) animator->SetTrigger("Start");
    }
}

// A merge within a second of the last one carries the combo on (its banner from the second merge).
void MergeController::CountCombo() {
    // Drops the reset still pending from the previous merge, which would otherwise end the combo
    // less than a second after this one. The count is shown before it is raised: the first merge
    // shows no banner and the second shows "1 Combo".
    CancelInvoke("ResetCombo");
    if (play.comboNumber >= 1) ComboEffect(play.comboNumber);
    ++play.comboNumber;
    Invoke("ResetCombo", 1.0f);
}

// The level is the index of the cat to be made, counted from 0, and the step tells how far the
// chain has come, with 0 for its first merge. The survivor glides to the merge point even when no
// new ball can be made.
void MergeController::MergeBall(int level, Vec3 position, BallController& survivor, int step) {
    Engine& engine = GetEngine();
    TweenManager& tweens = TweenManager::Of(engine);
    tweens.Move(survivor.Object(), position, 0.25f);

    GameObject* madeObject = MakeMergedBall(level, position);
    // Without a template, as for a level past the last cat, the merge ends here: no points, no
    // coins and no combo count.
    if (!madeObject) return;
    GameObject& made = *madeObject;
    BallController* ball = made.GetComponent<BallController>();
    if (ball && ball->body) ball->body->SetVelocity({0, 0});
    if (Sound()) Sound()->BoomSound();
    // Runs before the item bar test further down, so that test already sees a level first reached
    // by this merge.
    NoteBiggest(level, made);

    // The canvas gets its rectangle as it wakes, after this controller bound the scene.
    if (!canvasRectT)
        if (GameObject* canvas = engine.FindByName("Canvas"))
            canvasRectT = Ref<RectTransform>(canvas->GetComponent<RectTransform>());
    const Vec2 popAt = CanvasPositionOf(position);
    if (step >= 1) {
        // Steps 1, 2, 3 and 4 pay 1, 2, 4 and 6 coins. The formula would give 0 for step 1, so
        // that step has its own value, and step 0 pays nothing.
        const int bonus = step == 1 ? 1 : 2 * step - 2;
        DisplayCoin(play.gameCoinNumber + bonus);
        PopCoins(bonus, popAt);
        if (Sound()) Sound()->CatFishSound();
    }

    // Hands the raised step to the new ball, which is how the chain goes on: a merge that starts
    // from this ball can pay by the higher step.
    if (ball) ball->MergeBallStart(step + 1);
    const Vec3 full = made.transform.localScale;
    made.transform.localScale = full * 0.2f;
    tweens.Scale(made, full, 0.15f).SetEase(Ease::OutBack).SetDelay(0.05f);

    // Step 0 making level index 1 gives 1 * 2 = 2 points, and step 2 making index 3 gives 3 * 4 =
    // 12.
    const int points = (step + 1) * (level + 1);
    DisplayScore(play.scoreNumber + points);
    PopScore(points, popAt);
    PopMergeEffect(position, level);
    CountCombo();

    // Index 4 is the fifth cat. The condition holds for each merge while that is still the
    // highest, so ShowItemBar may be called repeatedly. Speed mode goes without the bar.
    if (balls.gameMaxBallNumber == 4 && play.gameModeNumber != GameMode::Speed && spawner)
        spawner->ShowItemBar();
    if (items) items->ItemStatusCheck();

    // DisplayScore has already cut the stored score to the goal, so the goal is met by equality:
    // with a goal of 1000, a score of 995 and 12 points, 1000 is stored while the pop still shows
    // 12.
    if (play.gameModeNumber == GameMode::Score && play.scoreNumber >= rules.scoreModeGoalScore) {
        if (lifecycle) lifecycle->GameOver({}, GameOverCause::Ended);
        if (RectTransform* goal = ingameScoreScoreText1_Rect.Get())
            tweens.Scale(goal->Object(), {1.35f, 1.35f, 1.0f}, 0.5f)
                .SetEase(Ease::InOutQuad)
                .SetBackAndForth(1)
                .SetDelay(0.5f);
    }
}

void MergeController::DisplayScore(int value) {
    if (play.gameModeNumber == GameMode::Score) {
        value = std::min(value, rules.scoreModeGoalScore);
        WriteBoth(ingameScoreScoreText1_Text, ingameScoreScoreText2_Text,
                  std::to_string(value) + "/" + std::to_string(rules.scoreModeGoalScore));
    } else {
        WriteBoth(ingameScoreText1_Text, ingameScoreText2_Text, std::to_string(value));
    }
    // Stored after the cut in score mode, so the number kept and the number shown are the same. As
    // in DisplayCoin, the value passed in is the new total.
    play.scoreNumber = value;
}

void MergeController::ResetCombo() {
    play.comboNumber = 0;
}

void MergeController::ComboEffect(int count) {
    RectTransform* banner = comboPanel_Rect.Get();
    if (!banner) return;
    banner->SetAnchoredPosition(PARKED);
    if (Label* text = comboText_Text.Get()) {
        const bool japanese = preferences.languageCode == "ja";
        const int base = japanese ? 120 : 100;
        // The text grows by 4 for each count and then stops: in base 100, count 5 gives 120, count
        // 19 gives 176, and from 20 on it stays at 184. Japanese starts from 120 instead.
        text->fontSize = float(count <= 19 ? base + 4 * count : base + 84);
        text->text = std::to_string(count) + " Combo";
    }
    // Ends the slide of an earlier banner, whose completion would otherwise park this one too
    // soon. The banner then starts again from 30 below its anchor.
    TweenManager::Of(GetEngine()).Kill(banner->Object().Handle());
    banner->SetAnchoredPosition({0, -30});
    Ref<RectTransform> parked(banner);
    ui::AnchorMove(*banner, {0, 30}, 1.25f).SetEase(Ease::OutExpo).OnComplete([parked] {
        if (parked) parked->SetAnchoredPosition(PARKED);
    });
}

void MergeController::DiscoverNewBall() {
    if (GameObject* panel = ballDiscoverPanel.Get()) {
        panel->SetActive(true);
        if (RectTransform* rect = ballDiscoverPanel_Rect.Get()) {
            // Set to nothing at once because the growth starts 0.3 seconds later; otherwise the
            // inner panel would stand at its old size during the wait.
            rect->Object().transform.localScale = {0, 0, 1};
            TweenManager::Of(GetEngine())
                .Scale(rect->Object(), {1, 1, 1}, 0.3f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.3f);
        }
    }
    // Reads the highest level when the delayed call runs and counts it from 1: index 6 becomes
    // level 7, with its portrait and the term "CatBall07_Name".
    const int level = balls.gameMaxBallNumber + 1;
    if (GameObject* picture = newBallImage.Get())
        if (auto* image = picture->GetComponent<Image>())
            image->picture = BallSpawner::PortraitPicture(level);
    if (Label* name = catNameText_Text.Get()) name->SetTerm("CatBall" + TwoDigits(level) + "_Name");
    if (Sound()) Sound()->SurpriseSound();
}

// Hides the outer panel that DiscoverNewBall switched on. The scale of the inner panel is left
// alone, since the next discovery sets it again.
void MergeController::DiscoverNewBallComplete() {
    if (ballDiscoverPanel) ballDiscoverPanel->SetActive(false);
}

}  // namespace purrfall
