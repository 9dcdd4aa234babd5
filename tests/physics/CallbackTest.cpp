// Contact and trigger callbacks: once per touch, in order, filtered by layer, safe to destroy from.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace purrfall::test {
namespace {

using PhysicsCallbacks = PhysicsScene;

std::vector<std::string> Starting(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return out;
}

// The ball's collider sits on a child of its body (and was made before the body existed): the contact
// reaches the collider's object, the body's object and the floor, once per touch.
TEST_F(PhysicsCallbacks, ContactBeginsOncePerNewTouch) {
    GameObject& floor = Block("Floor", {0, -50}, {2000, 100});
    auto& floorHeard = floor.AddComponent<Heard>();
    GameObject& ball = engine.CreateObject("Ball");
    ball.transform.localPosition = {0, 300, 0};
    GameObject& shape = engine.CreateObject("Shape", &ball);
    shape.transform.localScale = {100, 100, 1};
    shape.AddComponent<CircleCollider2D>();
    auto& shapeHeard = shape.AddComponent<Heard>();
    ball.AddComponent<Rigidbody2D>().SetGravityScale(400);
    auto& ballHeard = ball.AddComponent<Heard>();

    Steps(100);
    ASSERT_NEAR(ball.transform.localPosition.y, 50.0f, 1.0f) << "the ball came to rest on the floor";
    for (Heard* heard : {&shapeHeard, &ballHeard, &floorHeard}) EXPECT_EQ(heard->hits.size(), 1u);

    const Collision& hit = ballHeard.hits.front();
    EXPECT_EQ(hit.otherObject, &floor);
    EXPECT_EQ(hit.ownCollider, shape.GetComponent<CircleCollider2D>());
    EXPECT_EQ(hit.otherBody, nullptr);
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "the normal points from the floor to the ball";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 2.0f);
    EXPECT_GT(hit.relativeVelocity.y, 500.0f) << "the floor comes up at the falling ball";
    EXPECT_EQ(floorHeard.hits.front().otherObject, &shape);
    EXPECT_NEAR(floorHeard.hits.front().contacts[0].normal.y, -1.0f, 1e-3f);

    ball.transform.localPosition.y = 400;  // lifted and dropped again: a new touch
    Steps(100);
    EXPECT_EQ(ballHeard.hits.size(), 2u);
    EXPECT_EQ(floorHeard.hits.size(), 2u);
}

// Freezing a body or changing its type drops its contacts; those that still touch begin again at once.
TEST_F(PhysicsCallbacks, ContactsDroppedByFreezingOrRetypingBeginAgainAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> change;
    };
    const Case cases[] = {
        {"frozen and resumed", [](Rigidbody2D& b) { b.SetSimulated(false), b.SetSimulated(true); }},
        {"kinematic and back",
         [](Rigidbody2D& b) { b.SetType(BodyType::Kinematic), b.SetType(BodyType::Dynamic); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        GameObject& floor = local.CreateObject("Floor");
        floor.transform.localPosition = {0, -50, 0};
        floor.AddComponent<BoxCollider2D>().SetSize({2000, 100});
        GameObject& ball = local.CreateObject("Ball");
        ball.transform.localPosition = {0, 50, 0};
        auto& body = ball.AddComponent<Rigidbody2D>();
        body.SetGravityScale(400);
        ball.AddComponent<CircleCollider2D>().SetRadius(50);
        auto& heard = ball.AddComponent<Heard>();
        for (int i = 0; i < 20; ++i) local.RunFrame(Time::FIXED_DELTA_TIME, false);
        ASSERT_EQ(heard.log, (std::vector<std::string>{"hit Floor@1"}));

        c.change(body);
        local.RunFrame(Time::FIXED_DELTA_TIME, false);
        EXPECT_EQ(heard.log, (std::vector<std::string>{"hit Floor@1", "hit Floor@21"}));
    }
}

TEST_F(PhysicsCallbacks, TriggerReportsEnterThenAStayEveryStepThenExit) {
    GameObject& zone = Block("Zone", {0, 0}, {1000, 200}, true);
    auto& zoneHeard = zone.AddComponent<Heard>();
    GameObject& ball = Ball("Ball", {0, 400}, 20, 0);
    auto& ballHeard = ball.AddComponent<Heard>();
    Body(ball).SetVelocity({0, -1000});  // 20 units a step through a zone 200 + 40 units deep
    Steps(60);

    const auto& log = zoneHeard.log;
    ASSERT_GE(log.size(), 3u);
    const int entered = std::stoi(log.front().substr(log.front().find('@') + 1));
    const int left = std::stoi(log.back().substr(log.back().find('@') + 1));
    std::vector<std::string> expected{"enter Ball@" + std::to_string(entered)};
    for (int step = entered; step < left; ++step) expected.push_back("stay Ball@" + std::to_string(step));
    expected.push_back("exit Ball@" + std::to_string(left));
    EXPECT_EQ(log, expected);
    EXPECT_GE(left - entered, 10);
    EXPECT_EQ(Starting(ballHeard.log, "enter").size(), 1u) << "both sides hear of the pair";
    EXPECT_EQ(Starting(ballHeard.log, "exit").size(), 1u);
    EXPECT_TRUE(zoneHeard.hits.empty()) << "a trigger does not collide";
}

// Destroys its object in Update, after the frame's physics steps: the object is gone before the next one.
class DestroyInUpdate : public Component {
protected:
    void Update() override { GetEngine().Destroy(Handle()); }
};

// However a collider leaves a zone, the zone hears exactly one exit and no stay after it.
TEST_F(PhysicsCallbacks, EveryWayOfLeavingATriggerEndsWithOneExit) {
    struct Case {
        const char* name;
        std::function<void(Engine&, GameObject&)> leave;
        bool oneMoreStay = false;  // destroyed in Update: still inside during that frame's step
    };
    const Case cases[] = {
        {"moved out", [](Engine&, GameObject& b) { b.transform.localPosition.x = 5000; }},
        {"collider off",
         [](Engine&, GameObject& b) { b.GetComponent<CircleCollider2D>()->SetEnabled(false); }},
        {"body frozen", [](Engine&, GameObject& b) { b.GetComponent<Rigidbody2D>()->SetSimulated(false); }},
        {"object inactive", [](Engine&, GameObject& b) { b.SetActive(false); }},
        {"object destroyed", [](Engine& e, GameObject& b) { e.Destroy(b.Handle()); }},
        {"object destroyed after the step", [](Engine&, GameObject& b) { b.AddComponent<DestroyInUpdate>(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        GameObject& zone = local.CreateObject("Zone");
        auto& box = zone.AddComponent<BoxCollider2D>();
        box.SetSize({400, 400});
        box.SetIsTrigger(true);
        auto& heard = zone.AddComponent<Heard>();
        GameObject& ball = local.CreateObject("Ball");
        ball.AddComponent<Rigidbody2D>().SetGravityScale(0);
        ball.AddComponent<CircleCollider2D>().SetRadius(20);
        for (int i = 0; i < 3; ++i) local.RunFrame(Time::FIXED_DELTA_TIME, false);
        ASSERT_EQ(Starting(heard.log, "stay").size(), 3u);

        heard.log.clear();
        c.leave(local, ball);
        EXPECT_TRUE(heard.log.empty()) << "no callback inside the game's own call";
        for (int i = 0; i < 3; ++i) local.RunFrame(Time::FIXED_DELTA_TIME, false);
        if (c.oneMoreStay) {
            EXPECT_EQ(std::erase(heard.log, "stay Ball@4"), 1u);
        }
        ASSERT_EQ(heard.log.size(), 1u) << (heard.log.empty() ? "" : heard.log.front());
        EXPECT_EQ(heard.log.front().rfind("exit Ball@", 0), 0u);
    }
}

// Layer 9 (balls not yet settled) is kept apart from layer 0; layer 8 (settled) meets it.
TEST_F(PhysicsCallbacks, LayerMatrixSilencesContactsAndTriggers) {
    world.SetLayerCollision(9, 0, false);
    ASSERT_FALSE(world.GetLayerCollision(0, 9));
    GameObject& floor = Block("Floor", {0, -50}, {2000, 100});
    auto& floorHeard = floor.AddComponent<Heard>();
    GameObject& zone = Block("Zone", {0, 300}, {2000, 100}, true);
    auto& zoneHeard = zone.AddComponent<Heard>();
    GameObject& faller = Ball("Faller", {0, 500}, 50);
    faller.SetLayer(9);
    Steps(40);
    EXPECT_LT(faller.transform.localPosition.y, -200.0f) << "fell through the floor";
    EXPECT_TRUE(floorHeard.log.empty());
    EXPECT_TRUE(zoneHeard.log.empty());

    // A ball at rest inside the zone (long enough for Box2D to put it to sleep) is noticed when it moves
    // to a layer that meets the zone's...
    GameObject& sitter = Ball("Sitter", {0, 300}, 20, 0);
    sitter.SetLayer(9);
    Steps(40);
    EXPECT_TRUE(zoneHeard.log.empty());
    sitter.SetLayer(8);
    Steps(1);
    EXPECT_EQ(zoneHeard.log, (std::vector<std::string>{"enter Sitter@81", "stay Sitter@81"}));

    // ...and leaves it when the matrix stops the two layers from meeting.
    zoneHeard.log.clear();
    world.SetLayerCollision(8, 0, false);
    Steps(2);
    EXPECT_EQ(zoneHeard.log, (std::vector<std::string>{"exit Sitter@82"}));
}

TEST_F(PhysicsCallbacks, TriggerSwitchedOnAroundABallAtRestNoticesIt) {
    Block("Floor", {0, -50}, {2000, 100});
    GameObject& ball = Ball("Ball", {0, 50}, 50);
    GameObject& zone = Block("Zone", {0, 100}, {2000, 200}, true);
    auto& heard = zone.AddComponent<Heard>();
    zone.SetActive(false);
    Steps(60);  // the ball has been asleep on the floor for a while
    heard.log.clear();

    zone.SetActive(true);
    Steps(2);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"enter Ball@61", "stay Ball@61", "stay Ball@62"}));
    EXPECT_NEAR(ball.transform.localPosition.y, 50.0f, 1.0f);
}

// Two equal balls meet: the lower one destroys itself, the upper one switches off its collider, becomes
// kinematic, makes the merged ball where the lower one was and destroys itself, all inside the callbacks.
// What it hears goes to a tally that outlives the ball.
class Merging : public Component, public CollisionListener, public TriggerListener {
public:
    struct Tally {
        std::map<std::string, int> decisions;
        int reachedWhileDestroying = 0;
    };
    Tally* tally = nullptr;
    std::function<void(GameObject& lower)> makeMerged;

    void OnCollisionEnter(const Collision& collision) override {
        Check();
        GameObject& other = *collision.otherObject;
        if (!other.CompareTag(Object().Tag())) return;
        ++tally->decisions[Object().Name()];
        if (Object().Position().y < other.Position().y) {
            GetEngine().Destroy(Handle());
            return;
        }
        Object().GetComponent<CircleCollider2D>()->SetEnabled(false);
        Object().GetComponent<Rigidbody2D>()->SetType(BodyType::Kinematic);
        makeMerged(other);
        GetEngine().Destroy(Handle());
    }
    void OnTriggerEnter(Collider2D&) override { Check(); }
    void OnTriggerStay(Collider2D&) override { Check(); }
    void OnTriggerExit(Collider2D&) override { Check(); }

private:
    void Check() {
        if (Object().IsDestroying()) ++tally->reachedWhileDestroying;
    }
};

TEST_F(PhysicsCallbacks, DestroyingAndCreatingBodiesInsideCallbacksKeepsTheWorldConsistent) {
    Block("Floor", {0, -50}, {2000, 100}).SetTag("Ground");
    GameObject& zone = Block("Zone", {0, 100}, {2000, 200}, true);
    auto& zoneHeard = zone.AddComponent<Heard>();
    Merging::Tally tally;
    GameObject* merged = nullptr;
    Heard* mergedHeard = nullptr;
    for (auto [name, height] : {std::pair{"Lower", 60.0f}, std::pair{"Upper", 400.0f}}) {
        GameObject& ball = Ball(name, {0, height}, 50);
        ball.SetTag("Ball1");
        auto& merging = ball.AddComponent<Merging>();
        merging.tally = &tally;
        merging.makeMerged = [&](GameObject& lower) {
            merged = &Ball("Merged", lower.Position().XY(), 60);
            merged->SetTag("Ball2");
            mergedHeard = &merged->AddComponent<Heard>();
        };
    }

    // Two physics steps a frame, so that steps also run while the destroyed balls are still in the scene.
    for (int i = 0; i < 40; ++i) engine.RunFrame(2 * Time::FIXED_DELTA_TIME, false);

    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(tally.decisions, (std::map<std::string, int>{{"Lower", 1}, {"Upper", 1}}))
        << "each ball of the pair decided, the second after the first was destroyed";
    EXPECT_EQ(tally.reachedWhileDestroying, 0);
    EXPECT_EQ(engine.FindAllWithTag("Ball1").size(), 0u);
    EXPECT_EQ(world.BodyCount(), 3u) << "floor, zone and the merged ball";
    for (const Collision& hit : mergedHeard->hits) EXPECT_EQ(hit.otherObject->Name(), "Floor");
    EXPECT_NEAR(merged->transform.localPosition.y, 60.0f, 1.0f) << "the merged ball rests on the floor";
    EXPECT_EQ(Starting(zoneHeard.log, "exit Lower").size(), 1u);
    EXPECT_EQ(Starting(zoneHeard.log, "exit Upper").size(), 1u);
    EXPECT_EQ(Starting(zoneHeard.log, "enter Merged").size(), 1u);
}

}  // namespace
}  // namespace purrfall::test
