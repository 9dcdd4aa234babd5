// The four items' effects, each a timed sequence that hands play back when it is done: the biggest cat
// taken away, the box shaken, up to three cats taken at random, the waiting cat changed; the balls frozen
// and blinking while an item is armed.
#include <algorithm>

#include "economy/ItemController.h"
#include "economy/ResourceController.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/BlinkController.h"
#include "game/CloudSaveLink.h"
#include "game/GameData.h"
#include "game/MergeController.h"
#include "game/SceneHelpers.h"
#include "physics/Rigidbody2D.h"
#include "shared/AnalyticsController.h"
#include "shared/SaveDataStore.h"
#include "tween/Tween.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// A ball above this line hangs at the top waiting; below it, it is in the box.
constexpr float IN_BOX_Y = 650.0f;
// Where an explanation panel rests while its item is not armed; Anchor puts it back here.
constexpr Vec2 DESCRIPTION_PARKED{0, 2000};
// One way of the pulse, so a full dip and return takes 0.5 s and the 1.5 s warning of items 1 and
// 3 shows three of them.
constexpr float BLINK_HALF_CYCLE = 0.25f;

// Does nothing if the object is gone or has no RectTransform. Its tweens are killed first, since a
// drop-in still under way would go on moving the panel after the position is set.
void Anchor(const Ref<GameObject>& o, Vec2 at) {
    if (GameObject* g = o.Get())
        if (auto* rect = g->GetComponent<RectTransform>()) {
            TweenManager::Of(g->GetEngine()).Kill(g->Handle());
            rect->SetAnchoredPosition(at);
        }
}
}  // namespace

// ---- the effects

void ItemController::FreezeBalls(bool frozen) {
    // Only the simulated flag changes, so each body keeps its own type and gravity scale for when
    // it is released.
    for (ObjectHandle h : ballPool)
        if (GameObject* ball = GetEngine().Get(h))
            if (auto* body = ball->GetComponent<Rigidbody2D>()) body->SetSimulated(!frozen);
}

// Prepares the bodies for the moment FreezeBalls(false) lets them go. A ball at y 649 becomes
// Dynamic and will fall; one at 650 or higher keeps its type, so the waiting ball is not dropped
// by an item.
void ItemController::BallGravityAndBodies() {
    for (ObjectHandle h : ballPool) {
        GameObject* ball = GetEngine().Get(h);
        auto* body = ball ? ball->GetComponent<Rigidbody2D>() : nullptr;
        if (!body) continue;
        body->SetGravityScale(float(rules.ballGravityScale));
        if (ball->Position().y < IN_BOX_Y) body->SetType(BodyType::Dynamic);
    }
}

// A ball's blink. To 0 it is the blink of the feedback effects (the balls an armed item concerns); to
// another alpha it is the quick pulse of a ball about to be taken, a tween of its own. Only the blink stops
// with it: a ball still growing from its merge keeps growing.
void ItemController::StartBallBlink(ObjectHandle handle, float alpha) {
    // Any earlier blink ends first, so a ball never has two entries in itemBlinks and starts from
    // full alpha.
    StopBallBlink(handle);
    GameObject* ball = GetEngine().Get(handle);
    auto* sprite = ball ? ball->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) return;
    // Without a BlinkController an alpha of 0 falls through to the tween below, which then does
    // the same job.
    if (alpha <= 0.0f && BlinkController::instance) {
        BlinkController::instance->StartBlinking(*sprite);
        return;
    }
    // The tween loops, so it is kept with its ball's handle for StopBallBlink to find and kill.
    itemBlinks.emplace_back(handle, ui::Fade(*sprite, alpha, BLINK_HALF_CYCLE)
                                        .SetEase(Ease::InOutQuad)
                                        .SetLoops(-1, LoopType::BackAndForth));
}

void ItemController::StopBallBlink(ObjectHandle handle) {
    // The entry is dropped before the ball is looked up, so the tween ends even when the ball no
    // longer exists. erase returns the next element, which is why only the other branch advances.
    for (auto it = itemBlinks.begin(); it != itemBlinks.end();)
        if (it->first == handle) {
            it->second.Kill();
            it = itemBlinks.erase(it);
        } else {
            ++it;
        }
    GameObject* ball = GetEngine().Get(handle);
    auto* sprite = ball ? ball->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) return;
    if (BlinkController::instance)
        BlinkController::instance->StopBlinking(*sprite);
    else
        sprite->color.a = 1.0f;
}

// The cost is paid here, before the effect's first wait, so an effect stopped midway has still
// spent its item.
void ItemController::ItemCommonStart(int item) {
    if (ResourceController* counters = ResourceController::instance) {
        counters->ItemManager(item, -1);
        counters->ItemButtonOn(item, false);
    }
    // Written after ItemManager has taken one off, so that the saved number is the one left after
    // this use.
    SaveDataStore::Of(GetEngine()).WriteInt("Item" + std::to_string(item) + "Number", wallet.Item(item));
    // Only the Normal mode marks the item as used; in other modes it can be armed again while the
    // wallet has some.
    if (play.gameModeNumber == GameMode::Normal) usedCheck[std::size_t(item - 1)] = true;
    if (cloud) cloud->SaveAfterGame();
    if (AnalyticsController::instance) AnalyticsController::instance->ItemUseCount(item);
    Anchor(itemDescriptionPanels[std::size_t(item - 1)], DESCRIPTION_PARKED);
}

// The shared end of the four effects: it takes the covers away, clears the running number and lets
// play go on. With statusCheck false the item buttons keep the look they have.
void ItemController::ItemHandBack(int item, bool statusCheck) {
    const std::size_t i = std::size_t(item - 1);
    Show(playAreaPanel[i], false);
    Show(itemCoverPanels[i], false);
    Show(playCoverPanel, false);
    itemRunningNumber = 0;
    if (pauseButton) pauseButton->interactable = true;
    play.gameStartCheck = true;
    if (statusCheck) ItemStatusCheck();
    // A pause that was put off during the effect happens now, after play is handed back. The flag
    // is cleared before the call, so it leads to one pause only.
    if (itemPauseCheck) {
        itemPauseCheck = false;
        Object().CallMethod("PauseGame");
    }
}

// The balls stay frozen while the target blinks and pops, and are released only once it is gone,
// so the pile then settles into the gap. The whole run waits 1.5 + 0.15 + 0.15 = 1.8 s.
Sequence ItemController::Item1Process() {
    Engine& engine = GetEngine();
    ItemCommonStart(1);
    BallGravityAndBodies();
    // A remembered biggest ball is taken as it is while it lives; the list is searched only when
    // it is gone.
    if (!engine.IsAlive(balls.gameMaxBall)) {
        // The highest level in the box, the first of equals.
        ObjectHandle best;
        int bestLevel = 0;
        // The waiting ball is left out. With levels 3, 5, 5 the strict comparison keeps the first
        // 5.
        for (ObjectHandle h : ballPool) {
            const GameObject* ball = engine.Get(h);
            if (!ball || h == balls.currentBall) continue;
            const int level = BallController::LevelOfTag(ball->Tag());
            if (level > bestLevel) best = h, bestLevel = level;
        }
        balls.gameMaxBall = best;
    }
    // Held in a local so that the same ball is blinked, popped and destroyed even if gameMaxBall
    // changes during the waits.
    const ObjectHandle target = balls.gameMaxBall;
    StartBallBlink(target, 0.1f);
    co_await WaitPool::Seconds(1.5f);

    StopBallBlink(target);
    if (GameObject* ball = engine.Get(target)) merging->PopBallAway(*ball);
    co_await WaitPool::Seconds(0.15f);

    // Taken off the list before it is destroyed, so ballPool does not keep a handle to a dead
    // ball.
    std::erase(ballPool, target);
    engine.Destroy(target);
    FreezeBalls(false);
    co_await WaitPool::Seconds(0.15f);

    ItemHandBack(1, true);
}

// Unlike the other effects this one releases the balls at once, as the shaking is done by the
// physics itself.
Sequence ItemController::Item2Process() {
    Engine& engine = GetEngine();
    TweenManager& tweens = TweenManager::Of(engine);
    ItemCommonStart(2);
    // The waiting ball is spared by default; a ball found above the line in the loop below takes
    // its place.
    ObjectHandle leftAlone = balls.currentBall;
    for (ObjectHandle h : std::vector<ObjectHandle>(ballPool)) {
        GameObject* ball = engine.Get(h);
        if (!ball) continue;
        // Must come before the fade below, which would otherwise be killed with the ball's older
        // tweens.
        tweens.Kill(h);
        StopBallBlink(h);
        if (auto* sprite = ball->GetComponent<SpriteRenderer>()) ui::Fade(*sprite, 1.0f, 0.15f);
        auto* body = ball->GetComponent<Rigidbody2D>();
        if (body) {
            body->SetSimulated(true);
            body->SetGravityScale(float(rules.ballGravityScale));
        }
        if (ball->Position().y < IN_BOX_Y) {
            if (body) body->SetType(BodyType::Dynamic);
            if (auto* cat = ball->GetComponent<BallController>()) cat->ChangeOhFace();
        } else {
            // Its grow-in (if any) was cancelled with the rest: it hangs at its full size.
            ball->transform.localScale = {100, 100, 1};
            leftAlone = h;
        }
    }
    engine.SetTimeScale(rules.gameTimeScale * 2.0f);
    const std::vector<ObjectHandle> shaken = [&] {
        // Inside this lambda the name is the local list and hides the member used for currentBall
        // above.
        std::vector<ObjectHandle> balls;
        for (ObjectHandle h : ballPool)
            if (h != leftAlone) balls.push_back(h);
        return balls;
    }();
    // Shrunk from 100 to 85 so the balls have room to move. The upward push is at least 5000 and
    // the sideways one at most 500 either way, so each ball is thrown mainly up.
    for (ObjectHandle h : shaken)
        if (GameObject* ball = engine.Get(h)) {
            ball->transform.localScale = {85, 85, 1};
            if (auto* body = ball->GetComponent<Rigidbody2D>())
                body->AddForce({Random::RangeFloat(-500.0f, 500.0f), Random::RangeFloat(5000.0f, 20000.0f)},
                               ForceMode::Impulse);
        }
    co_await WaitPool::Seconds(1.0f);

    // Each handle is looked up again, because balls can merge and vanish while they are shaken.
    for (ObjectHandle h : shaken)
        if (GameObject* ball = engine.Get(h)) tweens.Scale(*ball, {100, 100, 1}, 1.0f).SetEase(Ease::OutBack);
    co_await WaitPool::Seconds(2.5f);

    engine.SetTimeScale(rules.gameTimeScale);
    Show(startLine, true);
    Show(dangerousArea, true);
    Show(ceiling, false);
    ItemHandBack(2, true);
}

// Blinks the chosen balls together, pops them one after another and removes them in one go, all
// while the box is frozen. Three balls take 1.5 + 3 * 0.15 + 0.15 = 2.1 s.
Sequence ItemController::Item3Process() {
    Engine& engine = GetEngine();
    ItemCommonStart(3);
    BallGravityAndBodies();
    const int count = int(ballPool.size());
    const ObjectHandle waitingBall = balls.currentBall;
    // Each draw is uniform over the list; a draw that hits the waiting ball or an earlier choice is drawn
    // again (the balls are frozen, so the list holds still).
    auto draw = [&](std::initializer_list<int> taken) {
        for (int tries = 0; tries < 10000; ++tries) {
            const int at = Random::RangeInt(0, count);
            if (ballPool[std::size_t(at)] != waitingBall &&
                std::find(taken.begin(), taken.end(), at) == taken.end())
                return at;
        }
        // The limit on tries keeps an unlucky or impossible draw from looping forever; -1 is
        // skipped when the choices are collected.
        return -1;
    };
    std::array<int, 3>& targets = item3TargetIndex;
    targets.fill(-1);
    // The waiting ball counts in the list but can't be drawn, so each choice needs one ball more:
    // 2 balls give one target, 3 give two, 4 or more give three.
    if (count > 1) targets[0] = draw({});
    if (count > 2) targets[1] = draw({targets[0]});
    if (count > 3) targets[2] = draw({targets[0], targets[1]});
    // Places in the list are turned into handles before the first wait, since a place would point
    // at another ball once the list changes.
    std::vector<ObjectHandle> chosen;
    for (int at : targets)
        if (at >= 0) chosen.push_back(ballPool[std::size_t(at)]);
    for (ObjectHandle h : chosen) StartBallBlink(h, 0.1f);
    co_await WaitPool::Seconds(1.5f);

    std::vector<ObjectHandle> removed;
    for (ObjectHandle h : chosen) {
        StopBallBlink(h);
        if (GameObject* ball = engine.Get(h)) merging->PopBallAway(*ball);
        co_await WaitPool::Seconds(0.15f);
        removed.push_back(h);
    }
    for (ObjectHandle h : removed) {
        std::erase(ballPool, h);
        engine.Destroy(h);
    }
    FreezeBalls(false);
    co_await WaitPool::Seconds(0.15f);

    ItemHandBack(3, true);
}

// Swaps the waiting ball for one of the chosen level. size counts from 0, so 2 stands for level 3.
Sequence ItemController::Item4Process(int size) {
    ItemCommonStart(4);
    StopBallBlink(balls.currentBall);
    // The ball that was set blinking when the item was armed is stopped too, in case it is no
    // longer the current one.
    StopBallBlink(item4TargetBall);
    co_await WaitPool::Seconds(0.15f);

    Engine& engine = GetEngine();
    const ObjectHandle waiting = balls.currentBall;
    std::erase(ballPool, waiting);
    // Detached before the ball is destroyed, so that the guide line does not go with it.
    if (preferences.guideLineActiveCheck && spawner->guideLine) spawner->DetachGuideLine();
    engine.Destroy(waiting);
    co_await WaitPool::Seconds(0.15f);

    balls.nowBallNumber = size;
    if (const ObjectTemplate* prefab = spawner->ballPrefab[std::size_t(size)]) {
        GameObject& ball = engine.Instantiate(*prefab, {0, BallSpawner::WAITING_Y, 0});
        // With size 2 and serial number 41 the name is Ball_3_41.
        ball.SetName("Ball_" + std::to_string(size + 1) + "_" + std::to_string(balls.ballSerialNumber));
        ballPool.push_back(ball.Handle());
        ++balls.ballSerialNumber;
        balls.currentBall = ball.Handle();
        // The template's own size is read before the ball is halved, as it is the end point of the
        // grow-in.
        const Vec3 full = ball.transform.localScale;
        ball.transform.localScale = full * 0.5f;
        TweenManager::Of(engine).Scale(ball, full, 0.1f);
        spawner->MakeGuideLine();
        if (preferences.guideLineActiveCheck) spawner->AttachGuideLine(ball);
    }
    FreezeBalls(false);
    co_await WaitPool::Seconds(0.15f);

    // No state check: item 4's button stays grey until the next one (the next drop).
    ItemHandBack(4, false);
}

// size matters to item 4 alone, which is also where a number outside 1 to 3 ends up.
Sequence ItemController::ItemProcess(int item, int size) {
    switch (item) {
        case 1:
            return Item1Process();
        case 2:
            return Item2Process();
        case 3:
            return Item3Process();
        default:
            return Item4Process(size);
    }
}

}  // namespace purrfall
