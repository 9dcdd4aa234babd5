/*
 * Runs one ball from its wait at the top to its merge or removal. Update aims it from keys or
 * pointer while waitCheck is set, and LateUpdate drops it once it has glided onto targetX.
 * Collisions then feed MatchBall, where the two balls of a touching pair each decide which of them
 * survives; the survivor hands the merge on and removes itself a moment later. Faces and timed
 * state changes run through Invoke by method name, and shared game state is looked up on demand by
 * FindGame.
 */
#include "game/BallController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audio/SoundManager.h"
#include "engine/AssetPath.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "fmt/format.h"
#include "game/BallSpawner.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/ImageController.h"
#include "game/ItemsLink.h"
#include "game/MergeController.h"
#include "input/Input.h"
#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "ui/Camera.h"
#include "ui/FocusNavigator.h"
#include "ui/RenderSystem.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {

namespace {
// The accessory pictures by slot and number; number 0 and pieces a slot does not have draw nothing.
std::string AccessoryPicture(int slot, int number, const char* side) {
    if (number <= 0) return {};
    const std::string path = side ? fmt::format("art/acc/slot{0}/acc{0}_{1:02d}_{2}.svg", slot, number, side)
                                  : fmt::format("art/acc/slot{0}/acc{0}_{1:02d}.svg", slot, number);
    // Some slot-3 pieces have a right side only; an absent file is simply no picture.
    std::error_code error;
    // With the error_code overload a failed lookup counts as absent instead of throwing.
    if (!std::filesystem::exists(AssetPath::Folder() / path, error)) return {};
    return path;
}

// Levels count from 1 and the list from 0, so level 3 reads worn[2]. Level 0 or a level past the
// end counts as nothing worn.
int Worn(const std::vector<int>& worn, int level) {
    return level >= 1 && level <= int(worn.size()) ? worn[level - 1] : 0;
}

// The order must match the array from WornPictures: indexes 2 and 3 are the left and right halves
// of the third slot.
constexpr const char* ACCESSORY_CHILDREN[5] = {"Acc1", "Acc2", "Acc3L", "Acc3R", "Acc4"};
}  // namespace

BallController::BallController(std::array<std::string, 4> faces) : ballImages(std::move(faces)) {
    RegisterMethod("ChangeDefaultFace", &BallController::ChangeDefaultFace);
    RegisterMethod("BlinkFace", &BallController::BlinkFace);
    RegisterMethod("SetSettledLayer", &BallController::SetSettledLayer);
    RegisterMethod("EndHeavyContact", &BallController::EndHeavyContact);
    RegisterMethod("EndMergeGrow", &BallController::EndMergeGrow);
    RegisterMethod("ResetContinueNumber", &BallController::ResetContinueNumber);
    RegisterMethod("EnableMergeCheck", &BallController::EnableMergeCheck);
    RegisterMethod("Restart", &BallController::Restart);
}

// A tag outside Ball1 to the highest level gives 0, which Worn in turn answers with no accessory.
int BallController::LevelOfTag(const std::string& tag) {
    for (int level = 1; level <= MAX_LEVEL; ++level)
        if (tag == "Ball" + std::to_string(level)) return level;
    return 0;
}

// ---- creation

void BallController::Awake() {
    GameObject& o = Object();
    pointerID = 0;
    mainCamera = Ref<Camera>(Camera::Main(GetEngine()));
    spriteRenderer = Ref<SpriteRenderer>(o.GetComponent<SpriteRenderer>());
    if (SpriteRenderer* face = spriteRenderer.Get()) {
        const Vec2 extents = face->Extents();
        ballRadiusX = extents.x;
        ballRadiusY = extents.y;
    }
    ballID = nextBallID++;
    ballTag = o.Tag();
    body = Ref<Rigidbody2D>(o.GetComponent<Rigidbody2D>());
    circleCollider = Ref<CircleCollider2D>(o.GetComponent<CircleCollider2D>());
    maxLevelCheck = ballTag == "Ball11";
    for (Collider2D* c : o.GetComponents<Collider2D>()) ball_colliders.emplace_back(c);
    for (int i = 0; i < 5; ++i)
        if (GameObject* child = o.FindChild(ACCESSORY_CHILDREN[i]))
            catAccImage[i] = Ref<SpriteRenderer>(child->GetComponent<SpriteRenderer>());
}

void BallController::Start() {
    // Set before Dress and ShowLevelMark, which both choose their pictures by it.
    tempBallType = LevelOfTag(ballTag);
    tempBallNumber = ballID;
    tempBallNumber2 = 0;
    Dress();
    if (FindGame() && game->preferences.showLevelsCheck) ShowLevelMark(true);
}

namespace {
// A ball template is drawn at scale 100: its pictures' sizes are in hundredths of world units.
constexpr float REST_SCALE = 100.0f;
}  // namespace

void BallController::ShowLevelMark(bool shown) {
    Engine& engine = GetEngine();
    GameObject* mark = engine.Get(levelMark);
    if (!shown) {
        if (mark) engine.Destroy(mark->Handle());
        levelMark = {};
        return;
    }
    if (mark) return;
    mark = &engine.CreateObject("levelMark", &Object());
    auto& sprite = mark->AddComponent<SpriteRenderer>();
    sprite.picture = fmt::format("art/ui/level_marks/mark{:02d}.svg", tempBallType);
    // Big enough to read on the smallest cat, never covering a big cat's face; in the cat's own units, so
    // the mark grows with a cat that is still growing into its size.
    const SpriteRenderer* face = spriteRenderer.Get();
    const float restRadius = face ? face->size.x * REST_SCALE / 2 : 50.0f;
    // A face 2 units wide rests at radius 100 and gets a mark of 62, stored as 0.62. A face 1 unit
    // wide gives 31, raised to 40; one 3 units wide gives 93, cut to 84.
    const float world = std::clamp(restRadius * 0.62f, 40.0f, 84.0f);
    sprite.size = {world / REST_SCALE, world / REST_SCALE};
    sprite.sortingOrder = 16;
    levelMark = mark->Handle();
    KeepMarkUpright();
}

// The mark is a child of the ball, so its offset is turned the opposite way and the ball's own
// turn brings it back. With half at 0.5 the offset is (0.21, -0.25); on a ball turned by 90
// degrees it is stored as (-0.25, -0.21).
void BallController::KeepMarkUpright() {
    GameObject* mark = GetEngine().Get(levelMark);
    if (!mark) return;
    // Low on the cat's belly in the world's frame, whichever way the cat has turned.
    const float turn = Object().transform.localRotation;
    const float radians = -turn * 3.14159265f / 180.0f;
    const SpriteRenderer* face = spriteRenderer.Get();
    const float half = face ? face->size.x / 2 : 0.5f;
    const Vec2 offset{half * 0.42f, -half * 0.5f};
    mark->transform.localPosition = {offset.x * std::cos(radians) - offset.y * std::sin(radians),
                                     offset.x * std::sin(radians) + offset.y * std::cos(radians), 0};
    mark->transform.localRotation = -turn;
}

// Fills the five entries in the order of ACCESSORY_CHILDREN and leaves them all empty when no
// GameData is found. Entries 2 and 3 use the same worn number, since they are two sides of one
// piece.
std::array<std::string, 5> BallController::WornPictures(Engine& engine, int level) {
    std::array<std::string, 5> pictures;
    const GameObject* controller = GameControllerObject(engine);
    const GameData* c = controller ? controller->GetComponent<GameData>() : nullptr;
    if (!c) return pictures;
    if (const ImageController* art = ImageController::instance) {
        // The scene's accessory lists, by the numbers the game start fixed for this cat.
        pictures[0] =
            ImageController::Entry(art->catAcc1Image, Worn(c->decorations.catAccNowNumber[0], level));
        pictures[1] =
            ImageController::Entry(art->catAcc2Image, Worn(c->decorations.catAccNowNumber[1], level));
        pictures[2] =
            ImageController::Entry(art->catAcc3Image_Left, Worn(c->decorations.catAccNowNumber[2], level));
        pictures[3] =
            ImageController::Entry(art->catAcc3Image_Right, Worn(c->decorations.catAccNowNumber[2], level));
        pictures[4] =
            ImageController::Entry(art->catAcc4Image, Worn(c->decorations.catAccNowNumber[3], level));
    } else {
        pictures[0] = AccessoryPicture(1, Worn(c->decorations.catAccNowNumber[0], level), nullptr);
        pictures[1] = AccessoryPicture(2, Worn(c->decorations.catAccNowNumber[1], level), nullptr);
        pictures[2] = AccessoryPicture(3, Worn(c->decorations.catAccNowNumber[2], level), "left");
        pictures[3] = AccessoryPicture(3, Worn(c->decorations.catAccNowNumber[2], level), "right");
        pictures[4] = AccessoryPicture(4, Worn(c->decorations.catAccNowNumber[3], level), nullptr);
    }
    return pictures;
}

void BallController::Dress() {
    if (!FindGame()) return;
    const std::array<std::string, 5> pictures = WornPictures(GetEngine(), tempBallType);
    for (int i = 0; i < 5; ++i)
        if (SpriteRenderer* layer = catAccImage[i].Get()) {
            layer->picture = pictures[std::size_t(i)];
            // A renderer without a picture paints its plain colour: a slot with nothing worn stays off.
            layer->SetEnabled(!pictures[std::size_t(i)].empty());
        }
}

// Works on a copy whose Awake and Start have not run, so the level comes from the tag and the
// accessory layers from a child search instead of tempBallType and catAccImage.
void BallController::PrefetchLooks(GameObject& copy) {
    RenderSystem& render = RenderSystem::Of(copy.GetEngine());
    const auto* ball = copy.GetComponent<BallController>();
    const auto* sprite = copy.GetComponent<SpriteRenderer>();
    if (!ball || !sprite) return;
    for (const std::string& face : ball->ballImages) render.PrefetchSprite(*sprite, face);
    const std::array<std::string, 5> worn = WornPictures(copy.GetEngine(), LevelOfTag(copy.Tag()));
    for (int i = 0; i < 5; ++i)
        if (GameObject* child = copy.FindChild(ACCESSORY_CHILDREN[i]))
            if (const auto* layer = child->GetComponent<SpriteRenderer>())
                render.PrefetchSprite(*layer, worn[std::size_t(i)]);
}

void BallController::ShowFace(int index) {
    face = index;
    if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->picture = ballImages[std::size_t(index)];
}

// ---- aiming and the drop

void BallController::Update() {
    // Set by MatchBall on the surviving ball, which stays for another tenth of a second, about
    // five frames of 0.02 s. The return keeps Aim from running on a ball that has just been
    // removed.
    if (removeCheck) {
        removeTimer += GetEngine().GetTime().deltaTime;
        if (removeTimer >= 0.1f) {
            RemoveBall();
            return;
        }
    }
    if (waitCheck) Aim();
}

// Covers a share of the remaining distance on each call, so the ball slows as it arrives. With
// followSpeed 17.5 and a 0.02 s frame t is 0.35: from 100 units away it moves 35, then 22.75.
// Clamp01 keeps a long frame from overshooting.
void BallController::FollowStep(float target) {
    const float t = Clamp01(GetEngine().GetTime().smoothDeltaTime * followSpeed);
    Vec3 p = Object().Position();
    p.x += (target - p.x) * t;
    p.z = 0.0f;
    Object().SetPosition(p);
}

void BallController::Aim() {
    const Input& input = Input::Of(GetEngine());
    // The walls stand at -540 and 540, and the radius keeps the ball's edge inside them: a radius
    // of 60 allows -480 to 480.
    const float leftLimit = ballRadiusX - 540.0f;
    const float rightLimit = 540.0f - ballRadiusX;
    const float x = Object().Position().x;

    // Keys reach the cat only when nothing is open over the box: Space on a panel presses its button.
    const bool keys = FocusNavigator::Of(GetEngine()).GameHasKeys();
    if (keys && (input.KeyDown(Key::Left) || input.KeyDown(Key::Right))) mouseAimCheck = false;
    if (keys && input.KeyDown(Key::Space)) {
        // The target is the cat's own position, so within the limits LateUpdate finds it already
        // there and can drop it in the same frame.
        targetX = std::clamp(x, leftLimit, rightLimit);
        dropCheck = true;
    } else if (keys && input.KeyHeld(Key::Left)) {
        if (x < leftLimit) {
            targetX = leftLimit;
            Object().SetPosition({leftLimit, Object().Position().y, 0});
        } else {
            // The goal stays 20 units ahead of the cat, so a held key gives an even pace until the
            // limit is near: with t at 0.35, 7 units a frame.
            FollowStep(std::max(x - 20.0f, leftLimit));
        }
    } else if (keys && input.KeyHeld(Key::Right)) {
        if (x > rightLimit) {
            targetX = rightLimit;
            Object().SetPosition({rightLimit, Object().Position().y, 0});
        } else {
            FollowStep(std::min(x + 20.0f, rightLimit));
        }
    } else if (input.PointerUp() && input.PointerDown() && !pointerOverUICheck && !touchCheck) {
        // A tap inside one frame (a touchpad tap, a quick click): pressed and released before any frame
        // saw it held. It aims where it landed and drops, as a press held over frames does, unless it
        // landed on the interface.
        if (!input.IsPointerOverUI()) {
            targetX = std::clamp(input.PointerWorldPosition().x, leftLimit, rightLimit);
            touchCheck = true;
            dropCheck = true;
        }
    } else if (input.PointerUp()) {
        // A press that began on the interface never drops, wherever it ends.
        if (pointerOverUICheck)
            pointerOverUICheck = false;
        else if (touchCheck)
            dropCheck = true;
    } else if (input.PointerHovers() && !input.PointerHeld() && (input.PointerMoved() || mouseAimCheck)) {
        // A mouse is not a finger: once it moves, the cat follows the pointer resting over the box (until a
        // key aims instead), and a click drops it.
        mouseAimCheck = true;
        if (!input.IsPointerOverUI()) {
            targetX = std::clamp(input.PointerWorldPosition().x, leftLimit, rightLimit);
            FollowStep(targetX);
        }
    } else if (input.PointerHeld()) {
        if (input.IsPointerOverUI()) {
            // Also set when a press begun over the box slides onto the interface, so releasing it
            // does not drop the cat, even after sliding back.
            pointerOverUICheck = true;
        } else {
            targetX = std::clamp(input.PointerWorldPosition().x, leftLimit, rightLimit);
            touchCheck = true;
            FollowStep(targetX);
        }
    }
}

void BallController::LateUpdate() {
    KeepMarkUpright();
    if (!waitCheck || !dropCheck) return;
    // The drop waits until the glide is within 0.05 of the target. At t = 0.35 a gap of 100 units
    // takes about 18 steps to close.
    FollowStep(targetX);
    // Until play runs (a pause), the request stays pending and the drop follows on resume.
    if (std::fabs(Object().Position().x - targetX) >= 0.05f || !FindGame() || !game->play.gameStartCheck)
        return;
    DropBall();
    dropCheck = false;
    // Items stay locked while the cat falls; OnCollisionEnter unlocks them at its first touch.
    game->play.itemAllCantCheck = true;
    if (items) items->ItemStatusCheck();
    if (SoundManager::instance) SoundManager::instance->CatSound();
    if (game->preferences.guideLineActiveCheck && spawner) spawner->DetachGuideLine();
}

void BallController::DropBall() {
    ShowFace(FACE_SURPRISED);
    if (Rigidbody2D* b = body.Get()) {
        b->SetType(BodyType::Dynamic);
        b->SetVelocity({0.0f, -1000.0f});
    }
    waitCheck = false;
    droppedCheck = true;
    startCollisionCheck = true;
    Invoke("SetSettledLayer", 1.5f);
    if (FindGame()) {
        if (spawner) spawner->MakeBall();
        game->play.speedModeBallDropCheck = false;
    }
}

void BallController::Restart() {
    waitCheck = true;
}

// ---- faces

void BallController::ChangeDefaultFace() {
    // This method and BlinkFace schedule each other in a loop. It is also called from outside that
    // loop, so the pending blink is cancelled first; otherwise a second chain would run beside the
    // first.
    CancelInvoke("BlinkFace");
    ShowFace(FACE_PLAIN);
    Invoke("BlinkFace", Random::RangeFloat(5.0f, 10.0f));
}

void BallController::ChangeDefaultFaceDirectly() {
    ChangeDefaultFace();
}

void BallController::BlinkFace() {
    ShowFace(FACE_BLINK);
    Invoke("ChangeDefaultFace", 0.5f);
}

void BallController::ChangeOhFace() {
    // A cat fresh from a merge keeps its merge face until the 0.8 s timer from MergeBallStart
    // changes it.
    if (face == FACE_MERGE) return;
    CancelInvoke("BlinkFace");
    ShowFace(FACE_SURPRISED);
    Invoke("ChangeDefaultFace", Random::RangeFloat(1.0f, 3.0f));
}

void BallController::GameOverOhFace() {
    // A pending blink or return to the plain face would otherwise replace the surprised one.
    CancelAllInvokes();
    ShowFace(FACE_SURPRISED);
}

// ---- life in the box

void BallController::OnCollisionEnter(const Collision& collision) {
    // FixedUpdate reads this tally and sets it back to zero, so it measures the touches that began
    // since the previous step.
    ++contactCount;
    if (droppedCheck && !landedCheck) {
        ChangeDefaultFace();
        landedCheck = true;
        if (FindGame()) {
            // The spawner leaves this ball out when it retunes the gravity of the loose balls.
            game->balls.lastFallingBall = Handle();
            game->play.itemAllCantCheck = false;
            if (items) items->ItemStatusCheck();
        }
    }
    GameObject* other = collision.otherObject;
    if (!maxLevelCheck && other && other->CompareTag(ballTag) && startCollisionCheck)
        if (auto* otherBall = other->GetComponent<BallController>()) MatchBall(*otherBall);
}

void BallController::FixedUpdate() {
    if (waitCheck) return;
    const GameData* c = FindGame() ? game.Get() : nullptr;
    Rigidbody2D* b = body.Get();
    if (b && c && c->play.gameStartCheck && startCollisionCheck && landedCheck && !mergeGrowCheck &&
        !heavyContactCheck) {
        if (contactCount > 3) {
            // A pile-up: a lighter fall and swept collisions until it calms down.
            heavyContactCheck = true;
            normalPhysicsCheck = false;
            Invoke("EndHeavyContact", 1.0f);
            b->SetGravityScale(100.0f);
            b->SetDetectionMode(CollisionDetectionMode::Continuous);
        } else if (!normalPhysicsCheck) {
            // Reached at the first step with three or fewer new touches after EndHeavyContact has
            // ended the one-second hold. While normalPhysicsCheck stays true nothing is written
            // here, so a gravity set by the spawner is kept.
            heavyContactCheck = false;
            normalPhysicsCheck = true;
            b->SetGravityScale(float(c->rules.ballGravityScale));
            b->SetDetectionMode(CollisionDetectionMode::Discrete);
        }
    }
    contactCount = 0;
}

// Starts a ball that enters play by a merge, so it counts as landed at once. Its timers are
// staggered: it can match after 0.2 s, forgets its combo at 0.4 s, takes its plain face at 0.8 s
// and becomes open to the physics tuning in FixedUpdate at 1 s. A match between 0.2 and 0.4 s
// therefore carries the combo on.
void BallController::MergeBallStart(int combo) {
    continueNumber = combo;
    ShowFace(FACE_MERGE);
    if (Rigidbody2D* b = body.Get()) b->SetType(BodyType::Dynamic);
    waitCheck = false;
    mergeGrowCheck = true;
    landedCheck = true;
    if (FindGame() && merging) merging->FindAroundBall(*this, Object().Position(), ballRadiusX);
    SetSettledLayer();
    Invoke("EnableMergeCheck", 0.2f);
    Invoke("ResetContinueNumber", 0.4f);
    Invoke("EndMergeGrow", 1.0f);
    Invoke("ChangeDefaultFace", 0.8f);
}

void BallController::SetSettledLayer() {
    Object().SetLayer(SETTLED_LAYER);
}
void BallController::EndHeavyContact() {
    heavyContactCheck = false;
}
void BallController::EndMergeGrow() {
    mergeGrowCheck = false;
}
void BallController::ResetContinueNumber() {
    continueNumber = 0;
}
void BallController::EnableMergeCheck() {
    startCollisionCheck = true;
}

// Meant to run once on each ball of a touching pair. The loser destroys itself at once; the
// survivor calls MergeBall and goes too after the short delay in Update, so neither of the two
// stays in the box.
void BallController::MatchBall(BallController& other) {
    const GameData* c = FindGame() && merging ? game.Get() : nullptr;
    // A partner that destroyed itself earlier in this delivery still counts: its half of the decision is
    // made.
    if (!c || other.Object().CompareTag("Ground") || !other.startCollisionCheck || maxLevelCheck ||
        matchCollisionCheck)
        return;
    // A negative partner means none yet. If balls 7 and 9 have chosen each other, ball 12 touching
    // 7 is turned away, while 9 still gets through to make its own half of the decision.
    if ((mergePartnerID >= 0 && mergePartnerID != other.ballID) ||
        (other.mergePartnerID >= 0 && other.mergePartnerID != ballID))
        return;
    tempBallNumber2 = other.ballID;
    // Sorting the numbers makes both balls compare the same pair. With 5 and 8 stored as the last
    // merge, the pair 5 and 9 matches on one side only and is refused, 6 and 10 matches on neither
    // and goes on, and 5 and 8 matches on both and goes on too.
    const int a = std::min(ballID, other.ballID);
    const int b = std::max(ballID, other.ballID);
    const bool p = a == c->balls.lastMergeBallID1;
    const bool q = b == c->balls.lastMergeBallID2;
    // One ball of this pair already belongs to the last merge and the other does not: a third ball.
    if (p != q) return;
    matchCollisionCheck = true;
    mergePartnerID = other.ballID;
    other.mergePartnerID = ballID;

    const float otherY = other.Object().Position().y;
    const float ownY = Object().Position().y;
    // The upper ball survives the decision; at the very same height the one made later does.
    const bool survives = otherY < ownY || (otherY == ownY && other.ballID < ballID);
    // For the same positions the two balls reach opposite answers: the one at height 200 survives
    // over the one at 150, and at equal heights ball 12 survives over ball 9.
    if (!survives) {
        LeavePool();
        CancelAllInvokes();
        GetEngine().Destroy(Handle());
        return;
    }
    // While it waits to be removed the survivor must neither touch further balls nor fall, so its
    // colliders go off and its body turns kinematic.
    for (auto& collider : ball_colliders)
        if (Collider2D* col = collider.Get()) col->SetEnabled(false);
    if (Rigidbody2D* bd = body.Get()) bd->SetType(BodyType::Kinematic);
    continueNumber = std::max(continueNumber, other.continueNumber);
    merging->StoreBallNumber(ballID, other.ballID);
    merging->MergeBall(tempBallType, other.Object().Position(), *this, continueNumber);
    removeCheck = true;
}

void BallController::RemoveBall() {
    LeavePool();
    CancelAllInvokes();
    StopAllSequences();
    GetEngine().Destroy(Handle());
}

// Called before the ball destroys itself and again from OnDestroy, which covers balls destroyed by
// other code. A repeated call finds no handle left and erases nothing.
void BallController::LeavePool() {
    if (!FindGame()) return;
    auto& pool = game->ballPool;
    pool.erase(std::remove(pool.begin(), pool.end(), Handle()), pool.end());
}

// Looks the controller up until it succeeds once, then keeps the result. True promises only the
// GameData: spawner, merging and items can still be null, so callers test them one by one.
bool BallController::FindGame() {
    if (game) return true;
    GameObject* controller = GameControllerObject(GetEngine());
    GameData* data = controller ? controller->GetComponent<GameData>() : nullptr;
    if (!data) return false;
    game = Ref<GameData>(data);
    spawner = controller->GetComponent<BallSpawner>();
    merging = controller->GetComponent<MergeController>();
    items = controller->GetComponent<ItemsLink>();
    return true;
}

void BallController::OnDestroy() {
    LeavePool();
}

void BallController::OnApplicationPause(bool paused) {
    // Coming back to the application discards a drop that was still pending, whereas LateUpdate
    // keeps one through the game's own pause.
    if (!paused) dropCheck = false;
}

}  // namespace purrfall
