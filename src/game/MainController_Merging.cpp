// Merging and scoring: the pair record of the merge decision, the merged ball, points and coins by the
// combo step, the score, coin and merge pops, the combo banner, the new-cat panel and the score-mode goal.
#include "game/ItemsLink.h"
#include "game/MainController.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/CoinEffectController.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "tween/Tween.h"
#include "ui/Animator.h"
#include "ui/Camera.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// Pops and the combo banner are put away by moving them here, far from the middle of the canvas,
// instead of being switched off.
constexpr Vec2 PARKED{0.0f, 4000.0f};

void WriteBoth(const Ref<Label>& a, const Ref<Label>& b, const std::string& text) {
    if (a) a->text = text;
    if (b) b->text = text;
}

// The next element of a pool used in rotation.
int TakeNext(int& index, int size) {
    // With a size of 3, index 2 is handed out and the next one becomes 0. A size of 0 still
    // returns the old index, so callers check for an empty pool first.
    const int taken = index;
    index = size > 0 ? (index + 1) % size : 0;
    return taken;
}

// Pads to match the numbered cat names: 7 gives 07 and 12 stays 12.
std::string TwoDigits(int level) {
    return (level < 10 ? "0" : "") + std::to_string(level);
}
}  // namespace

// Sorting the ids makes the order of the two balls irrelevant: (9, 4) and (4, 9) both store 4 and
// 9.
void MainController::StoreBallNumber(int id1, int id2) {
    lastMergeBallID1 = std::min(id1, id2);
    lastMergeBallID2 = std::max(id1, id2);
}

// True means the id differs from the lower one of the stored pair. After 4 and 9 were stored, 4
// gives false here but 9 gives true, so the higher id has to be put to CheckBallNumber2.
bool MainController::CheckBallNumber1(int id) const {
    return id != lastMergeBallID1;
}
bool MainController::CheckBallNumber2(int id) const {
    return id != lastMergeBallID2;
}

void MainController::FindAroundBall(BallController& ball, Vec3 position, float radius) {
    // The circle is a fifth wider than the given radius, so a radius of 0.5 searches 0.6 and
    // reaches neighbours that merely touch the ball.
    for (Collider2D* collider :
         PhysicsWorld::Of(GetEngine()).OverlapCircleAll(position.XY(), 1.2f * radius)) {
        GameObject& o = collider->Object();
        if (&o == &ball.Object() || o.CompareTag("Ground") || o.CompareTag("Finish")) continue;
        if (auto* neighbour = o.GetComponent<BallController>()) neighbour->ChangeOhFace();
    }
}

// Turns a world point into an offset from the canvas centre, flipping y because pixels count
// downwards. On a 1000 by 2000 screen with a 500 by 1000 canvas, pixel (750, 500) becomes the
// fractions 0.75 and 0.75, then (125, 250). Without a camera, canvas or screen size the answer is
// the centre.
Vec2 MainController::CanvasPositionOf(Vec3 world) const {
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

// level counts from 0, so level 3 makes a ball named Ball_4. step is the combo step and raises
// both the coins and the points; step 0 pays no coins.
void MainController::MergeBall(int level, Vec3 position, BallController& survivor, int step) {
    Engine& engine = GetEngine();
    TweenManager& tweens = TweenManager::Of(engine);
    SoundManager* sound = SoundManager::instance;
    tweens.Move(survivor.Object(), position, 0.25f);

    const ObjectTemplate* prefab =
        level >= 0 && level < int(ballPrefab.size()) ? ballPrefab[std::size_t(level)] : nullptr;
    // With no prefab for the level the merge ends here: the survivor's move has begun, but no
    // ball, points, coins or combo step follow.
    if (!prefab) return;
    GameObject& made = engine.Instantiate(*prefab, position);
    made.transform.localRotation = 0.0f;
    made.SetName("Ball_" + std::to_string(level + 1) + "_" + std::to_string(ballSerialNumber) + "_m");
    ballPool.push_back(made.Handle());
    ++ballSerialNumber;
    BallController* ball = made.GetComponent<BallController>();
    if (ball && ball->body) ball->body->SetVelocity({0, 0});
    if (sound) sound->BoomSound();

    // A cat never seen in this game, and perhaps never seen at all.
    if (gameMaxBallNumber < level) {
        ++gameMaxBallNumber;
        gameMaxBall = made.Handle();
    }
    if (gameMaxBallNumber > player.maxBallNumber) {
        player.maxBallNumber = gameMaxBallNumber;
        SaveInt("MaxBallNumber", player.maxBallNumber);
        // DiscoverNewBall takes no argument and reads gameMaxBallNumber when it runs, half a
        // second from now.
        Invoke("DiscoverNewBall", 0.5f);
    }

    // The canvas gets its rectangle as it wakes, after this controller bound the scene.
    if (!canvasRectT)
        if (GameObject* canvas = engine.FindByName("Canvas"))
            canvasRectT = Ref<RectTransform>(canvas->GetComponent<RectTransform>());
    const Vec2 popAt = CanvasPositionOf(position);
    if (step >= 1) {
        // Steps 1, 2, 3 and 4 pay 1, 2, 4 and 6 coins.
        const int bonus = step == 1 ? 1 : 2 * step - 2;
        DisplayCoin(play.gameCoinNumber + bonus);
        if (!coinTextPops.empty()) {
            // One index serves both coinTextPops and coinTextPopRects, so the two lists must keep
            // the same order and length.
            const int i = TakeNext(coinTextPopIndex, int(coinTextPops.size()));
            if (RectTransform* rect = coinTextPopRects[std::size_t(i)].Get())
                rect->SetAnchoredPosition(popAt);
            if (GameObject* pop = coinTextPops[std::size_t(i)].Get()) {
                // The effect is capped at 5 while the label shows the full bonus: at step 4 it
                // gets 5 and the text reads +6.
                if (auto* fish = pop->GetComponent<CoinEffectController>())
                    fish->CatFishEffect(std::min(bonus, 5));
                if (GameObject* text = pop->FindChild("CoinText"))
                    if (auto* label = text->GetComponent<Label>()) label->text = "+" + std::to_string(bonus);
                if (auto* animator = pop->GetComponent<Animator>()) animator->SetTrigger("Start");
            }
        }
        if (sound) sound->CatFishSound();
    }

    if (ball) ball->MergeBallStart(step + 1);
    // The full scale is read before the ball is shrunk; read afterwards, the tween would stop at a
    // fifth of the size.
    const Vec3 full = made.transform.localScale;
    made.transform.localScale = full * 0.2f;
    tweens.Scale(made, full, 0.15f).SetEase(Ease::OutBack).SetDelay(0.05f);

    // A first merge into level 0 scores 1; step 2 into level 4 scores 3 times 5, which is 15.
    const int points = (step + 1) * (level + 1);
    DisplayScore(play.scoreNumber + points);

    if (!scoreTextPops.empty()) {
        const int i = TakeNext(scoreTextPopIndex, int(scoreTextPops.size()));
        for (const auto* texts : {&scoreTextPopTexts, &scoreTextPopBackTexts})
            if (Label* text = (*texts)[std::size_t(i)].Get()) text->text = std::to_string(points);
        if (RectTransform* rect = scoreTextPopRects[std::size_t(i)].Get()) {
            rect->SetAnchoredPosition(popAt);
            GameObject& pop = rect->Object();
            // A reused pop may still be rising from its last turn, and that tween would fight the
            // new one and could park the pop too early.
            tweens.Kill(pop.Handle());
            const Vec3 from = pop.transform.localPosition;
            // The callback runs more than a second later, so it holds a ref it can test instead of
            // a bare pointer.
            Ref<RectTransform> parked(rect);
            tweens.LocalMove(pop, {from.x, from.y + 30.0f, 0.0f}, 1.15f).OnComplete([parked] {
                if (parked) parked->SetAnchoredPosition(PARKED);
            });
        }
    }

    if (!effectPops.empty()) {
        const int i = TakeNext(effectPopIndex, int(effectPops.size()));
        if (GameObject* effect = effectPops[std::size_t(i)].Get()) {
            // Starting from the resting scale of 100, level 0 gives 37.5 and level 5 gives 162.5.
            effect->SetPosition(position);
            // The end of its animation parks the effect at its resting scale of 100 (MoveOrigin), so its
            // current scale is the one to grow from.
            effect->transform.localScale = effect->transform.localScale * ((float(level) + 1.5f) * 0.25f);
            if (Animator* animator = effectPopAnimators[std::size_t(i)].Get()) animator->SetTrigger("Start");
        }
    }

    // Cancelling and asking again moves the reset to one second after the latest merge. The banner
    // is shown before the count rises, so the first merge of a run shows none and the second reads
    // 1 Combo.
    CancelInvoke("ResetCombo");
    if (play.comboNumber >= 1) ComboEffect(play.comboNumber);
    ++play.comboNumber;
    Invoke("ResetCombo", 1.0f);

    // Tests the current record, not a change in it, so ShowItemBar is called on each merge while
    // the record stands at 4.
    if (gameMaxBallNumber == 4 && play.gameModeNumber != GameMode::Speed) ShowItemBar();
    if (items) items->ItemStatusCheck();

    if (play.gameModeNumber == GameMode::Score && play.scoreNumber >= scoreModeGoalScore) {
        GameOver({}, GameOverCause::Ended);
        if (RectTransform* goal = ingameScoreScoreText1_Rect.Get())
            tweens.Scale(goal->Object(), {1.35f, 1.35f, 1.0f}, 0.5f)
                .SetEase(Ease::InOutQuad)
                .SetBackAndForth(1)
                .SetDelay(0.5f);
    }
}

// Stores the score as well as showing it. In Score mode it is cut to the goal before both: with a
// goal of 500, a total of 503 is shown as 500/500 and kept as 500.
void MainController::DisplayScore(int value) {
    if (play.gameModeNumber == GameMode::Score) {
        value = std::min(value, scoreModeGoalScore);
        WriteBoth(ingameScoreScoreText1_Text, ingameScoreScoreText2_Text,
                  std::to_string(value) + "/" + std::to_string(scoreModeGoalScore));
    } else {
        WriteBoth(ingameScoreText1_Text, ingameScoreText2_Text, std::to_string(value));
    }
    play.scoreNumber = value;
}

void MainController::ResetCombo() {
    play.comboNumber = 0;
}

void MainController::ComboEffect(int count) {
    RectTransform* banner = comboPanel_Rect.Get();
    if (!banner) return;
    banner->SetAnchoredPosition(PARKED);
    if (Label* text = comboText_Text.Get()) {
        const bool japanese = preferences.languageCode == "ja";
        const int base = japanese ? 120 : 100;
        // Grows by 4 per combo and stops at 84 above the base from 20 on: with base 100, a count
        // of 5 gives 120 and 25 gives 184.
        text->fontSize = float(count <= 19 ? base + 4 * count : base + 84);
        text->text = std::to_string(count) + " Combo";
    }
    // Stops a banner still rising from the previous merge before it is placed again at its lower
    // starting point.
    TweenManager::Of(GetEngine()).Kill(banner->Object().Handle());
    banner->SetAnchoredPosition({0, -30});
    Ref<RectTransform> parked(banner);
    ui::AnchorMove(*banner, {0, 30}, 1.25f).SetEase(Ease::OutExpo).OnComplete([parked] {
        if (parked) parked->SetAnchoredPosition(PARKED);
    });
}

std::string MainController::PortraitPicture(int level) {
    return "art/cats/cat" + TwoDigits(level) + "_portrait.svg";
}

void MainController::DiscoverNewBall() {
    if (GameObject* panel = ballDiscoverPanel.Get()) {
        panel->SetActive(true);
        if (RectTransform* rect = ballDiscoverPanel_Rect.Get()) {
            rect->Object().transform.localScale = {0, 0, 1};
            TweenManager::Of(GetEngine())
                .Scale(rect->Object(), {1, 1, 1}, 0.3f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.3f);
        }
    }
    // The record counts from 0 and the pictures and name terms from 1, so a record of 4 shows
    // cat05 and CatBall05_Name.
    const int level = gameMaxBallNumber + 1;
    if (GameObject* picture = newBallImage.Get())
        if (auto* image = picture->GetComponent<Image>()) image->picture = PortraitPicture(level);
    if (Label* name = catNameText_Text.Get()) name->SetTerm("CatBall" + TwoDigits(level) + "_Name");
    if (SoundManager::instance) SoundManager::instance->SurpriseSound();
}

// Leaves the scale alone, since the next DiscoverNewBall sets it back to zero before growing it.
void MainController::DiscoverNewBallComplete() {
    if (ballDiscoverPanel) ballDiscoverPanel->SetActive(false);
}

}  // namespace purrfall
