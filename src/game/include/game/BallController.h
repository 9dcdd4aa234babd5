// One cat ball: its level, its faces and accessories, the aim and drop while it waits at the top, and its
// life in the box after the drop (landing, heavy-contact physics, settling, the merge decision, removal).
//
// The ball's object is made from a ball template (tag "Ball1".."Ball11", physics layer 9, scale 100) with a
// face SpriteRenderer and a kinematic Rigidbody2D with a CircleCollider2D on the object itself, and five
// accessory SpriteRenderers on children. Positions are world units; every timer runs on game time, so a
// pause freezes them. The controller's ballPool lists the ball until it is destroyed by any path.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "physics/CollisionListener.h"

namespace purrfall {

class BallSpawner;
class Camera;
class GameData;
class ItemsLink;
class MergeController;
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;

class BallController : public Component, public CollisionListener {
public:
    static constexpr int MAX_LEVEL = 11;
    // Faces: plain, surprised, merge, blink.
    static constexpr int FACE_PLAIN = 0, FACE_SURPRISED = 1, FACE_MERGE = 2, FACE_BLINK = 3;
    static constexpr int WAITING_LAYER = 9;
    static constexpr int SETTLED_LAYER = 8;

    // faces: the four face pictures of this level, as the template names them.
    explicit BallController(std::array<std::string, 4> faces);

    static inline int nextBallID = 0;
    int ballID = 0;
    int tempBallType = 0;
    int tempBallNumber = 0;
    int tempBallNumber2 = 0;
    int continueNumber = 0;
    bool waitCheck = true;
    bool dropCheck = false;
    bool touchCheck = false;
    bool pointerOverUICheck = false;
    int pointerID = 0;
    float targetX = 0.0f;
    float followSpeed = 17.5f;
    float ballRadiusX = 0.0f;
    float ballRadiusY = 0.0f;
    std::string ballTag;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<Rigidbody2D> body;
    Ref<CircleCollider2D> circleCollider;
    Ref<Camera> mainCamera;
    bool maxLevelCheck = false;

    bool droppedCheck = false;
    bool landedCheck = false;
    bool startCollisionCheck = false;
    bool matchCollisionCheck = false;
    bool removeCheck = false;
    float removeTimer = 0.0f;
    bool heavyContactCheck = false;
    bool normalPhysicsCheck = false;
    bool mergeGrowCheck = false;
    int contactCount = 0;
    // The equal ball this one is being merged with, once either of the two has decided (-1: none). A ball
    // promised to one partner takes no part in a third ball's decision, so three touching cats merge once.
    int mergePartnerID = -1;

    std::array<std::string, 4> ballImages;
    // Slot 1, slot 2, slot 3 left, slot 3 right, slot 4 (children "Acc1", "Acc2", "Acc3L", "Acc3R", "Acc4").
    std::array<Ref<SpriteRenderer>, 5> catAccImage;
    // Switched off when the ball is consumed by a merge.
    std::vector<Ref<Collider2D>> ball_colliders;

    int Face() const { return face; }
    void ShowFace(int index);
    // The "Show levels" mark: a badge with the level's shape and number, kept upright as the cat turns.
    void ShowLevelMark(bool shown);

    void DropBall();
    void Restart();
    void ChangeDefaultFace();
    void ChangeDefaultFaceDirectly();
    void BlinkFace();
    void ChangeOhFace();
    void GameOverOhFace();
    void MergeBallStart(int combo);
    void SetSettledLayer();
    void EndHeavyContact();
    void EndMergeGrow();
    void ResetContinueNumber();
    void EnableMergeCheck();
    void RemoveBall();
    // The merge decision with an equal ball that this one touched.
    void MatchBall(BallController& other);

    void OnCollisionEnter(const Collision& collision) override;
    // Back from the background: a drop asked for just before the app was left is cancelled.
    void OnApplicationPause(bool paused) override;

    // The level a ball tag names ("Ball1" -> 1 .. "Ball11" -> 11), 0 for any other tag.
    static int LevelOfTag(const std::string& tag);
    // The accessories a cat of that level wears in this game (empty: none in that slot).
    static std::array<std::string, 5> WornPictures(Engine& engine, int level);
    // Starts making the pictures a copy of a ball template shows in a game (its faces, what it wears).
    static void PrefetchLooks(GameObject& copy);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    ObjectHandle levelMark;
    bool mouseAimCheck = false;  // a moving mouse aims this cat
    void KeepMarkUpright();
    void OnDestroy() override;

private:
    void Aim();
    void FollowStep(float target);
    void Dress();
    void LeavePool();
    // The game's controller object as a ball sees it: the shared data, the spawner, the merges and the
    // items, found on first use; false outside a game (a ball on its own, the controller gone).
    bool FindGame();

    Ref<GameData> game;
    BallSpawner* spawner = nullptr;
    MergeController* merging = nullptr;
    ItemsLink* items = nullptr;

    int face = FACE_PLAIN;
};

}  // namespace purrfall
