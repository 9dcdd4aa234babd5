// Spawning and dropping: the next ball, the waiting ball at the top, the next-ball preview, the guide line
// and the physics tuning by frame rate; also the ball side of start-up (scene, driver state and hooks).
#include "game/MainController.h"

#include <algorithm>

#include "BallHooks.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/BallController.h"
#include "game/ItemsLink.h"
#include "game/SceneRefs.h"
#include "physics/Rigidbody2D.h"
#include "tween/Tween.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/RenderSystem.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// Turns the level drawn for the next ball into a real ball waiting at the top, draws the level
// after it and shows that one in the preview. The waiting ball's handle goes into currentBall and
// ballPool, and the guide line, gravity tuning and waiting-ball replacement work from those two.
// AwakeBalls has to fill ballPrefab before a spawn can find its template, and RegisterBallMethods
// has to run before the delayed calls by name. Level numbers held in fields count from 0, while
// template and object names count from 1.
constexpr Vec3 WAITING_POSITION{0.0f, MainController::WAITING_Y, 0.0f};
}  // namespace

// Invoke finds its target by these strings: MakeBall delays "SpawnBall" and SpawnBall delays
// "StartSpeedModeClock". A renamed method needs its string changed here and at the place that
// invokes it.
void MainController::RegisterBallMethods() {
    RegisterMethod("SpawnBall", &MainController::SpawnBall);
    RegisterMethod("StartSpeedModeClock", &MainController::StartSpeedModeClock);
    RegisterMethod("ShowNextCatBall", &MainController::ShowNextCatBall);
    RegisterMethod("BallDropDown", &MainController::BallDropDown);
    RegisterMethod("GuidelineButton", &MainController::GuidelineButton);
    RegisterMethod("ChangeGravityScale", &MainController::ChangeGravityScale);
    RegisterMethod("ChangeFPS", &MainController::ChangeFPS);
    RegisterMethod("ResetCombo", &MainController::ResetCombo);
    RegisterMethod("DiscoverNewBall", &MainController::DiscoverNewBall);
    RegisterMethod("DiscoverNewBallComplete", &MainController::DiscoverNewBallComplete);
}

void MainController::PrefetchPlayPictures() {
    // The cats met so far and the next, in every face and with what they wear; the play screen's panels
    // and the pops and effects a game makes. Copies of the templates are made under a hidden holder (so
    // nothing in them wakes) only to read their pictures and sizes.
    Engine& engine = GetEngine();
    RenderSystem& render = RenderSystem::Of(engine);
    if (GameObject* canvas = engine.FindByName("PlayCanvas")) render.Prefetch(*canvas);
    GameObject& holder = engine.CreateObject("prefetchHolder");
    holder.SetActive(false);
    // The highest cat met, counted from 0: the cats met and the next.
    const int top = std::max(player.maxBallNumber, gameMaxBallNumber);
    // With top at 3, cats 1 to 4 have been met and cat 5 may come next, so the loop runs to 5, or
    // to the number of templates if that is smaller.
    const int levels = std::min(int(ballPrefab.size()), top + 2);
    for (int level = 1; level <= levels; ++level)
        if (const ObjectTemplate* prefab = ballPrefab[std::size_t(level - 1)])
            BallController::PrefetchLooks(engine.Instantiate(*prefab, {0, 0, 0}, &holder));
    for (const char* name : {"effect_pop_Prefab", "coinText_pop_Prefab", "scoreText_pop_Prefab", "fish_Image",
                             "guideLine_Original"})
        if (const ObjectTemplate* prefab = engine.FindTemplate(name))
            render.Prefetch(engine.Instantiate(*prefab, {0, 0, 0}, &holder));
    engine.Destroy(holder.Handle());
    // A new player's first game opens with the tutorial, whose pages grow in one after another.
    if (!player.tutorialCheck)
        for (const auto& page : tutorialPanel_Rect)
            if (page)
                if (const auto* image = page->Object().GetComponent<Image>())
                    render.PrefetchImageUnscaled(*image);
    // Continues the example above: top 3 gives 5, the cat whose portrait the discovery panel would
    // show next. Past MAX_LEVEL there is no further portrait to load.
    const int next = top + 2;  // counted from 1
    if (next <= BallController::MAX_LEVEL)
        if (GameObject* portrait = newBallImage.Get())
            if (const auto* image = portrait->GetComponent<Image>())
                render.PrefetchImage(*image, PortraitPicture(next));
}

void MainController::AwakeBalls() {
    Engine& engine = GetEngine();
    SceneRefs scene(engine, *this);
    ballPrefab.clear();
    for (int level = 1; level <= catBallNumber; ++level) {
        const std::string name = "ballPrefab" + std::to_string(level);
        const ObjectTemplate* prefab = engine.FindTemplate(name);
        if (!prefab) Log::Error("The scene has no template " + name);
        // A missing template is stored as null instead of being left out, so index level - 1 keeps
        // matching the level. Code that reads the list therefore tests the entry for null as well
        // as the range.
        ballPrefab.push_back(prefab);
    }
    guideLine_Original = engine.FindTemplate("guideLine_Original");
    if (!guideLine_Original) Log::Error("The scene has no template guideLine_Original");

    nextCatBallPanel = scene.Object("nextCatBallPanel");
    nextCatBall = scene.Object("nextCatBall");
    nextCatBall_Image = scene.Get<Image>("nextCatBall");
    comboPanel = scene.Object("comboPanel");
    comboPanel_Rect = scene.Get<RectTransform>("comboPanel");
    comboText_Text = scene.Get<Label>("comboText");
    ballDiscoverPanel = scene.Object("ballDiscoverPanel");
    ballDiscoverPanel_Rect = scene.Get<RectTransform>("ballDiscoverInnerPanel");
    newBallImage = scene.Object("newBallImage");
    catNameText_Text = scene.Get<Label>("ballDiscoverCatNameText");
    ingameScoreScoreText1_Text = scene.Get<Label>("ingameScoreScoreText1");
    ingameScoreScoreText2_Text = scene.Get<Label>("ingameScoreScoreText2");
    ingameScoreScoreText1_Rect = scene.Get<RectTransform>("ingameScoreScoreText1");
    coinFish_Rect = scene.Get<RectTransform>("coinFish");

    PublishBallState(*this);
    ballHooks = MakeBallHooks(*this);
}

// Gives null both when the handle no longer leads to an object and when the object has no
// BallController, so a stale handle in ballPool can be passed in.
BallController* MainController::BallOf(ObjectHandle handle) const {
    GameObject* o = GetEngine().Get(handle);
    return o ? o->GetComponent<BallController>() : nullptr;
}

// ---- the next ball

void MainController::MakeBall() {
    // Leaves three quarters of a second before the next ball appears. The call is still pending in
    // that time, which is why SpawnBall checks for game over itself.
    Invoke("SpawnBall", 0.75f);
}

void MainController::SpawnBall() {
    if (play.gameoverStartCheck) return;
    // The level the preview has been showing becomes the waiting ball. The new nextBallNumber is
    // drawn further down and compared with this value, so this assignment has to come first.
    nowBallNumber = nextBallNumber;
    const ObjectTemplate* prefab = nowBallNumber >= 0 && nowBallNumber < int(ballPrefab.size())
                                       ? ballPrefab[std::size_t(nowBallNumber)]
                                       : nullptr;
    if (!prefab) {
        Log::Error("The scene has no ball template for level " + std::to_string(nowBallNumber + 1));
        return;
    }
    GameObject& ball = GetEngine().Instantiate(*prefab, WAITING_POSITION);
    // Level index 2 with serial 7 gives "Ball_3_7". The serial goes up after each ball made, which
    // keeps balls of one level apart by name.
    ball.SetName("Ball_" + std::to_string(nowBallNumber + 1) + "_" + std::to_string(ballSerialNumber));
    ballPool.push_back(ball.Handle());
    ++ballSerialNumber;
    currentBall = ball.Handle();

    // The template's own scale is read before it is halved, because it is the size the tween grows
    // the ball back to in a tenth of a second.
    const Vec3 full = ball.transform.localScale;
    ball.transform.localScale = full * 0.5f;
    TweenManager::Of(GetEngine()).Scale(ball, full, 0.1f);

    // Two balls in a row are never of one level once a second level has been reached, and the spawn
    // stays within the first five levels.
    const int m = gameMaxBallNumber;
    // While the highest level reached is 0 there is one level to choose from, so the draw is
    // skipped and 0 stays. Drawing again until the level differs would not end with a single
    // candidate.
    int next = 0;
    if (m >= 1) {
        // A highest level of 2 draws from 0 to 2, and a highest level of 7 is cut to 4 and draws
        // from 0 to 4. There are at least two candidates here, so the loop can find one that
        // differs from nowBallNumber.
        const int top = std::min(m, 4);
        do next = Random::RangeInt(0, top + 1);
        while (next == nowBallNumber);
    }
    nextBallNumber = next;

    MakeGuideLine();
    if (preferences.guideLineActiveCheck) AttachGuideLine(ball);
    // ShowNextCatBall leaves the picture alone when it finds none for the level. Clearing it first
    // keeps the previous cat from staying in the preview.
    if (nextCatBall_Image) nextCatBall_Image->picture.clear();
    ShowNextCatBall(nextBallNumber);

    // Speed mode refills the drop clock and its gauge at once but sets the clock's flag 0.15
    // seconds later, after the ball's 0.1 second growth. The early return also means that the item
    // bar and item status are not touched in this mode.
    if (play.gameModeNumber == GameMode::Speed) {
        play.leftTime = std::chrono::duration_cast<Clock>(std::chrono::duration<float>(speedModeDropTime));
        if (countImage) countImage->fillAmount = 1.0f;
        Invoke("StartSpeedModeClock", 0.15f);
        return;
    }
    ShowItemBar();
    // The new ball counts: a cat that landed before it came must not leave the bar saying "one cat".
    if (items) items->ItemStatusCheck();
}

// Called on each spawn outside speed mode, but a bar that is already active ends the call, so the
// slide-in does not restart with every ball.
void MainController::ShowItemBar() {
    GameObject* bar = playFooterPanel.Get();
    if (!bar || bar->ActiveSelf()) return;
    bar->SetActive(true);
    if (GameObject* info = playFooterInfoPanel.Get())
        if (auto* rect = info->GetComponent<RectTransform>())
            ui::AnchorMove(*rect, {0, 0}, 0.5f).SetEase(Ease::OutQuart);
}

void MainController::StartSpeedModeClock() {
    play.speedModeBallDropCheck = true;
}

// The preview shrinks to nothing and grows back to 0.3 even if the picture stays the same, which
// marks the change to a new ball.
void MainController::ShowNextCatBall(int ballIndex) {
    if (nextCatBall_Image)
        if (std::string picture = BallPreviewPicture(ballIndex); !picture.empty())
            nextCatBall_Image->picture = std::move(picture);
    if (GameObject* preview = nextCatBall.Get()) {
        preview->transform.localScale = {0, 0, 0};
        TweenManager::Of(GetEngine()).Scale(*preview, {0.3f, 0.3f, 0.0f}, 0.1f);
    }
}

// Refills the speed-mode time and the gauge together so that they agree. The drop time is a float
// in seconds and is converted to the unit leftTime is kept in.
void MainController::BallDropDown() {
    play.leftTime = std::chrono::duration_cast<Clock>(std::chrono::duration<float>(speedModeDropTime));
    if (countImage) countImage->fillAmount = 1.0f;
}

// ---- the guide line

void MainController::MakeGuideLine() {
    // One line object is made and then moved from ball to ball. This test lets callers ask for it
    // freely: a second call, or a missing template, does nothing.
    if (guideLine || !guideLine_Original) return;
    GameObject& line = GetEngine().Instantiate(*guideLine_Original, {0, 0, 0});
    line.SetName("guideLine");
    line.SetActive(false);
    guideLine = Ref<GameObject>(&line);
}

// The line becomes a child of the ball first, so the position and scale set afterwards are
// relative to the ball and the line follows it.
void MainController::AttachGuideLine(GameObject& ball) {
    MakeGuideLine();
    GameObject* line = guideLine.Get();
    if (!line) return;
    line->SetActive(true);
    line->SetParent(&ball, false);
    line->transform.localPosition = {0.0f, -8.0f, 0.0f};
    line->transform.localScale = {0.15f, 16.0f, 0.0f};
}

// Unparents the line before hiding it, so that it outlives the ball it hung from and can serve the
// next one.
void MainController::DetachGuideLine() {
    if (GameObject* line = guideLine.Get()) {
        line->SetParent(nullptr, true);
        line->SetActive(false);
    }
}

void MainController::GuidelineButton() {
    preferences.guideLineActiveCheck = !preferences.guideLineActiveCheck;
    // While the settings panel is open the button changes the setting, the marks and the saved
    // value, but the line on the waiting ball is neither attached nor detached here.
    const bool settingsOpen = settingPanel && settingPanel->ActiveSelf();
    for (GameObject* mark : {guidelineButtonXImage.Get(), PguidelineButtonXImage.Get()})
        if (mark) mark->SetActive(!preferences.guideLineActiveCheck);
    if (!preferences.guideLineActiveCheck) {
        if (!settingsOpen) DetachGuideLine();
    } else {
        MakeGuideLine();
        if (GameObject* ball = GetEngine().Get(currentBall); ball && !settingsOpen) AttachGuideLine(*ball);
    }
    SaveBool("GuidelineSetting", preferences.guideLineActiveCheck);
}

// ---- physics tuning by frame rate

namespace {
// Changes the balls already in play and leaves out the waiting ball and the last one dropped.
// Handles without a ball or a body are passed over. With kick set, each remaining ball also gets a
// random push sideways and upwards.
void SetGravityOfLooseBalls(MainController& c, float scale, bool kick) {
    for (ObjectHandle h : c.ballPool) {
        if (h == c.currentBall || h == c.lastFallingBall) continue;
        BallController* ball = c.BallOf(h);
        Rigidbody2D* body = ball ? ball->body.Get() : nullptr;
        if (!body) continue;
        body->SetGravityScale(scale);
        if (kick)
            body->AddForce({Random::RangeFloat(-50, 50), Random::RangeFloat(0, 500)}, ForceMode::Impulse);
    }
}
}  // namespace

void MainController::ChangeGravityScale() {
    // A frame time of zero or less counts as 0 frames per second instead of dividing by it, which
    // leads to the low-rate branch with gravity 100 and the kick.
    const float fps = smoothDeltaTime > 0.0f ? frameRateBase / smoothDeltaTime : 0.0f;
    if (fps < 40.0f)
        SetGravityOfLooseBalls(*this, 100.0f, true);
    else
        SetGravityOfLooseBalls(*this, 400.0f, false);
}

void MainController::ChangeFPS() {
    const float fps = smoothDeltaTime > 0.0f ? frameRateBase / smoothDeltaTime : 0.0f;
    // Sets gravity when the rate enters a new band, not on each call. At 28 the middle band sets
    // 100, a following 29 returns at once, and 31 moves to the high band and sets 400. The band
    // argument refers to one of the three flags, so they have to be cleared before it is set; the
    // other order would wipe it too.
    auto enter = [&](bool& band, float scale) {
        if (band) return;
        fpsLowCheck = fpsMiddleCheck = fpsHighCheck = false;
        band = true;
        SetGravityOfLooseBalls(*this, scale, false);
    };
    if (fps < 25.0f)
        enter(fpsLowCheck, 50.0f);
    else if (fps < 30.0f)
        enter(fpsMiddleCheck, 100.0f);
    else
        enter(fpsHighCheck, 400.0f);
}

// ---- item 4's change of the waiting cat

void MainController::RemoveWaitingBall() {
    const ObjectHandle waiting = currentBall;
    std::erase(ballPool, waiting);
    // The line has to leave the ball before the ball is destroyed, or it would go with its parent.
    // The handle is already out of ballPool by then, so loops over the pool no longer meet it.
    if (preferences.guideLineActiveCheck && guideLine) DetachGuideLine();
    GetEngine().Destroy(waiting);
}

// Makes a waiting ball of a given level with the same naming, growth and guide line as SpawnBall,
// but leaves nextBallNumber and the preview as they were. An index outside the template list
// changes nothing.
void MainController::MakeWaitingBall(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= int(ballPrefab.size())) return;
    nowBallNumber = levelIndex;
    const ObjectTemplate* prefab = ballPrefab[std::size_t(levelIndex)];
    if (!prefab) return;
    Engine& engine = GetEngine();
    GameObject& ball = engine.Instantiate(*prefab, {0, WAITING_Y, 0});
    ball.SetName("Ball_" + std::to_string(levelIndex + 1) + "_" + std::to_string(ballSerialNumber));
    ballPool.push_back(ball.Handle());
    ++ballSerialNumber;
    currentBall = ball.Handle();
    const Vec3 full = ball.transform.localScale;
    ball.transform.localScale = full * 0.5f;
    TweenManager::Of(engine).Scale(ball, full, 0.1f);
    MakeGuideLine();
    if (preferences.guideLineActiveCheck) AttachGuideLine(ball);
}

}  // namespace purrfall
