// Spawning and dropping: the next ball, the waiting ball at the top, the next-ball preview, the guide line
// and the physics tuning by frame rate; also the ball side of start-up (scene, driver state and hooks).
#include "game/BallSpawner.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "BallHooks.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/BallController.h"
#include "game/GameData.h"
#include "game/ItemsLink.h"
#include "game/ResourcesLink.h"
#include "game/SceneRefs.h"
#include "physics/Rigidbody2D.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "tween/Tween.h"
#include "ui/Camera.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/RenderSystem.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
constexpr Vec3 WAITING_POSITION{0.0f, BallSpawner::WAITING_Y, 0.0f};

std::string TwoDigits(int level) {
    return (level < 10 ? "0" : "") + std::to_string(level);
}
}  // namespace

BallSpawner::BallSpawner(GameData& data)
    : play(data.play),
      balls(data.balls),
      ballPool(data.ballPool),
      player(data.player),
      preferences(data.preferences),
      rules(data.rules) {
    RegisterMethod("SpawnBall", &BallSpawner::SpawnBall);
    RegisterMethod("StartSpeedModeClock", &BallSpawner::StartSpeedModeClock);
    RegisterMethod("ShowNextCatBall", &BallSpawner::ShowNextCatBall);
    RegisterMethod("BallDropDown", &BallSpawner::BallDropDown);
    RegisterMethod("GuidelineButton", &BallSpawner::GuidelineButton);
    RegisterMethod("ChangeGravityScale", &BallSpawner::ChangeGravityScale);
    RegisterMethod("ChangeFPS", &BallSpawner::ChangeFPS);
}

std::string BallSpawner::PortraitPicture(int level) {
    return "art/cats/cat" + TwoDigits(level) + "_portrait.svg";
}

void BallSpawner::PrefetchPlayPictures() {
    // The cats met so far and the next, in every face and with what they wear; the play screen's panels,
    // the new cat's panel, and the pops and effects a game makes. Copies of the templates are made under a
    // hidden holder (so nothing in them wakes) only to read their pictures and sizes.
    Engine& engine = GetEngine();
    RenderSystem& render = RenderSystem::Of(engine);
    for (const char* name : {"PlayCanvas", "DiscoverCanvas"})
        if (GameObject* canvas = engine.FindByName(name)) render.Prefetch(*canvas);
    GameObject& holder = engine.CreateObject("prefetchHolder");
    holder.SetActive(false);
    // The highest cat met, counted from 0: the cats met and the next.
    const int top = std::max(player.maxBallNumber, balls.gameMaxBallNumber);
    // The highest cat counts from 0: with top at 3, four cats are met and the next is the fifth,
    // so levels 1 to 5 are fetched, or fewer if there are fewer templates.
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
    const int next = top + 2;  // counted from 1
    if (next <= BallController::MAX_LEVEL)
        if (GameObject* portrait = newBallImage.Get())
            if (const auto* image = portrait->GetComponent<Image>())
                render.PrefetchImage(*image, PortraitPicture(next));
}

void BallSpawner::Awake() {
    Engine& engine = GetEngine();
    items = Object().GetComponent<ItemsLink>();
    resources = Object().GetComponent<ResourcesLink>();
    SceneRefs scene(engine, *this);
    ballPrefab.clear();
    for (int level = 1; level <= catBallNumber; ++level) {
        const std::string name = "ballPrefab" + std::to_string(level);
        const ObjectTemplate* prefab = engine.FindTemplate(name);
        if (!prefab) Log::Error("The scene has no template " + name);
        // A missing template is stored as null instead of being skipped, so that ballPrefab[level
        // - 1] still belongs to its level. Code that reads the list has to test for null.
        ballPrefab.push_back(prefab);
    }
    guideLine_Original = engine.FindTemplate("guideLine_Original");
    if (!guideLine_Original) Log::Error("The scene has no template guideLine_Original");

    PURRFALL_BIND_OBJECT(nextCatBallPanel);
    PURRFALL_BIND_OBJECT(nextCatBall);
    nextCatBall_Image = scene.Get<Image>("nextCatBall");
    PURRFALL_BIND_OBJECT(playFooterPanel);
    PURRFALL_BIND_OBJECT(playFooterInfoPanel);
    PURRFALL_BIND_OBJECT(settingPanel);
    PURRFALL_BIND_OBJECT(newBallImage);
    PURRFALL_BIND_OBJECT(ballDiscoverPanel);
    countImage = scene.Get<Image>("countImage");
    tutorialPanel_Rect.clear();
    for (int page = 1; page <= 5; ++page)
        tutorialPanel_Rect.push_back(scene.Get<RectTransform>("tutorialPanel" + std::to_string(page)));
    // The marks of switches that later screens add, and a guide line the scene may already hold.
    auto optional = [&](const char* name) { return Ref<GameObject>(engine.FindByName(name)); };
    guidelineButtonXImage = optional("guidelineButtonXImage");
    PguidelineButtonXImage = optional("PguidelineButtonXImage");
    guideLine = optional("guideLine");
    // With a base of 1, dividing it by the average frame time gives frames per second: 0.02 s is
    // 50.
    frameRateBase = 1.0f;

    PublishState();
    PublishBallState(*this);
    ballHooks = MakeBallHooks(*this);
}

void BallSpawner::Start() {
    mainCamera = Ref<Camera>(Camera::Main(GetEngine()));
}

void BallSpawner::PublishState() {
    GetEngine().Service<StateSections>().Extend(
        "controller",
        [this] {
            return nlohmann::json{{"smoothDeltaTime", smoothDeltaTime}, {"frameRateBase", frameRateBase}};
        },
        Handle());
}

// Null means either that the object is gone or that it has no BallController, so handles kept in
// the pool can be passed in without a check beforehand.
BallController* BallSpawner::BallOf(ObjectHandle handle) const {
    GameObject* o = GetEngine().Get(handle);
    return o ? o->GetComponent<BallController>() : nullptr;
}

// ---- the next ball

void BallSpawner::CancelSpawn() {
    CancelInvoke("SpawnBall");
}

// A running average that takes a tenth of each difference: from 0.020 s, one frame of 0.050 s
// raises it only to 0.023 s. A single slow frame therefore moves the frame rate used for the
// gravity choice only from 50 to about 43.
void BallSpawner::NoteFrame(float deltaTime) {
    smoothDeltaTime += (deltaTime - smoothDeltaTime) * 0.1f;
}

// Until the delay has passed, currentBall still points to the ball that was just dropped.
void BallSpawner::MakeBall() {
    Invoke("SpawnBall", 0.75f);
}

void BallSpawner::SpawnBall() {
    // The game can end during the delay set by MakeBall, so the check belongs here and not at the
    // request.
    if (play.gameoverStartCheck) return;
    // The ball announced in the preview becomes the one that is made. Indexes count from 0, so 3
    // means level 4.
    balls.nowBallNumber = balls.nextBallNumber;
    const ObjectTemplate* prefab = balls.nowBallNumber >= 0 && balls.nowBallNumber < int(ballPrefab.size())
                                       ? ballPrefab[std::size_t(balls.nowBallNumber)]
                                       : nullptr;
    if (!prefab) {
        Log::Error("The scene has no ball template for level " + std::to_string(balls.nowBallNumber + 1));
        return;
    }
    GameObject& ball = GetEngine().Instantiate(*prefab, WAITING_POSITION);
    ball.SetName("Ball_" + std::to_string(balls.nowBallNumber + 1) + "_" +
                 std::to_string(balls.ballSerialNumber));
    ballPool.push_back(ball.Handle());
    ++balls.ballSerialNumber;
    balls.currentBall = ball.Handle();

    // Read before the scale is halved, because it is the size the tween must end at.
    const Vec3 full = ball.transform.localScale;
    ball.transform.localScale = full * 0.5f;
    TweenManager::Of(GetEngine()).Scale(ball, full, 0.1f);

    // Two balls in a row are never of one level once a second level has been reached, and the spawn
    // stays within the first five levels.
    const int m = balls.gameMaxBallNumber;
    int next = 0;
    // With m = 1 the draw is between 0 and 1, so a 0 must be followed by a 1. From m = 1 upwards
    // there are at least two choices and the loop can end; at m = 0 only level index 0 exists, and
    // repeating the draw would never finish.
    if (m >= 1) {
        const int top = std::min(m, 4);
        do next = Random::RangeInt(0, top + 1);
        while (next == balls.nowBallNumber);
    }
    balls.nextBallNumber = next;

    MakeGuideLine();
    if (preferences.guideLineActiveCheck) AttachGuideLine(ball);
    // ShowNextCatBall leaves the image alone when it finds no picture, so the previous cat is
    // cleared first.
    if (nextCatBall_Image) nextCatBall_Image->picture.clear();
    ShowNextCatBall(balls.nextBallNumber);

    // Speed mode refills the clock at once but lets it run only after 0.15 s, when the 0.1 s
    // growth of the ball is over. It returns before the item bar, which the other modes show.
    if (play.gameModeNumber == GameMode::Speed) {
        play.leftTime =
            std::chrono::duration_cast<Clock>(std::chrono::duration<float>(rules.speedModeDropTime));
        if (countImage) countImage->fillAmount = 1.0f;
        Invoke("StartSpeedModeClock", 0.15f);
        return;
    }
    ShowItemBar();
    // The new ball counts: a cat that landed before it came must not leave the bar saying "one cat".
    if (items) items->ItemStatusCheck();
}

void BallSpawner::ShowItemBar() {
    GameObject* bar = playFooterPanel.Get();
    // Only a hidden bar is opened and slid in; the spawns that follow find it active and leave it
    // still.
    if (!bar || bar->ActiveSelf()) return;
    bar->SetActive(true);
    if (GameObject* info = playFooterInfoPanel.Get())
        if (auto* rect = info->GetComponent<RectTransform>())
            ui::AnchorMove(*rect, {0, 0}, 0.5f).SetEase(Ease::OutQuart);
}

void BallSpawner::StartSpeedModeClock() {
    play.speedModeBallDropCheck = true;
}

void BallSpawner::ShowNextCatBall(int ballIndex) {
    if (nextCatBall_Image)
        if (std::string picture = resources ? resources->BallPreviewPicture(ballIndex) : std::string();
            !picture.empty())
            nextCatBall_Image->picture = std::move(picture);
    if (GameObject* preview = nextCatBall.Get()) {
        // Starting from zero makes the preview pop up again for each new ball.
        preview->transform.localScale = {0, 0, 0};
        TweenManager::Of(GetEngine()).Scale(*preview, {0.3f, 0.3f, 0.0f}, 0.1f);
    }
}

// Refills the countdown as SpawnBall does, but leaves speedModeBallDropCheck as it is.
void BallSpawner::BallDropDown() {
    play.leftTime = std::chrono::duration_cast<Clock>(std::chrono::duration<float>(rules.speedModeDropTime));
    if (countImage) countImage->fillAmount = 1.0f;
}

// ---- the guide line

void BallSpawner::MakeGuideLine() {
    // One line is reused for ball after ball, including one that Awake found in the scene. A new
    // one starts inactive and appears only through AttachGuideLine.
    if (guideLine || !guideLine_Original) return;
    GameObject& line = GetEngine().Instantiate(*guideLine_Original, {0, 0, 0});
    line.SetName("guideLine");
    line.SetActive(false);
    guideLine = Ref<GameObject>(&line);
}

void BallSpawner::AttachGuideLine(GameObject& ball) {
    MakeGuideLine();
    GameObject* line = guideLine.Get();
    if (!line) return;
    line->SetActive(true);
    line->SetParent(&ball, false);
    // The offset is half the vertical scale, so a centred picture one unit tall hangs down from
    // the ball's centre. Both values are in the ball's own units, so the line grows with the ball
    // during its spawn tween.
    line->transform.localPosition = {0.0f, -8.0f, 0.0f};
    line->transform.localScale = {0.15f, 16.0f, 0.0f};
}

void BallSpawner::DetachGuideLine() {
    if (GameObject* line = guideLine.Get()) {
        // Left as a child, the line would fall with the ball and be destroyed with it. Taken off
        // and hidden, it is ready for the next one.
        line->SetParent(nullptr, true);
        line->SetActive(false);
    }
}

void BallSpawner::GuidelineButton() {
    preferences.guideLineActiveCheck = !preferences.guideLineActiveCheck;
    // While the settings panel is open an attached line is left as it is; only the preference, the
    // marks and the saved value change.
    const bool settingsOpen = settingPanel && settingPanel->ActiveSelf();
    for (GameObject* mark : {guidelineButtonXImage.Get(), PguidelineButtonXImage.Get()})
        if (mark) mark->SetActive(!preferences.guideLineActiveCheck);
    if (!preferences.guideLineActiveCheck) {
        if (!settingsOpen) DetachGuideLine();
    } else {
        MakeGuideLine();
        if (GameObject* ball = GetEngine().Get(balls.currentBall); ball && !settingsOpen)
            AttachGuideLine(*ball);
    }
    SaveDataStore::Of(GetEngine()).WriteBool("GuidelineSetting", preferences.guideLineActiveCheck);
}

// ---- physics tuning by frame rate

void BallSpawner::SetGravityOfLooseBalls(float scale, bool kick) {
    for (ObjectHandle h : ballPool) {
        // The current ball and the last one to land keep their gravity, and handles without a ball
        // or body are passed over. The optional kick pushes up to 50 to either side and up to 500
        // upwards.
        if (h == balls.currentBall || h == balls.lastFallingBall) continue;
        BallController* ball = BallOf(h);
        Rigidbody2D* body = ball ? ball->body.Get() : nullptr;
        if (!body) continue;
        body->SetGravityScale(scale);
        if (kick)
            body->AddForce({Random::RangeFloat(-50, 50), Random::RangeFloat(0, 500)}, ForceMode::Impulse);
    }
}

void BallSpawner::ChangeGravityScale() {
    // An average of zero counts as 0 frames per second instead of being divided by, which leads to
    // the low branch. A frame time of 0.03 s gives about 33 and so gravity 100 with a kick; 0.02 s
    // gives 50 and gravity 400 without one.
    const float fps = smoothDeltaTime > 0.0f ? frameRateBase / smoothDeltaTime : 0.0f;
    if (fps < 40.0f)
        SetGravityOfLooseBalls(100.0f, true);
    else
        SetGravityOfLooseBalls(400.0f, false);
}

void BallSpawner::ChangeFPS() {
    const float fps = smoothDeltaTime > 0.0f ? frameRateBase / smoothDeltaTime : 0.0f;
    // Gravity is written only when the band changes: at 0.035 s a frame, about 28.6 frames per
    // second, the first call sets 100 and later calls in that band return at once. The band is a
    // reference to one of the three flags, so it must be set after all three are cleared.
    auto enter = [&](bool& band, float scale) {
        if (band) return;
        fpsLowCheck = fpsMiddleCheck = fpsHighCheck = false;
        band = true;
        SetGravityOfLooseBalls(scale, false);
    };
    if (fps < 25.0f)
        enter(fpsLowCheck, 50.0f);
    else if (fps < 30.0f)
        enter(fpsMiddleCheck, 100.0f);
    else
        enter(fpsHighCheck, 400.0f);
}

}  // namespace purrfall
