// Overlap queries: exactly the colliders that reach into the circle.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace purrfall::test {
namespace {

using PhysicsQueries = PhysicsScene;

TEST_F(PhysicsQueries, OverlapCircleReturnsExactlyTheCollidersWithinTheCircle) {
    // The query circle: radius 100 about (0, 0). Balls of radius 20 whose edges are 1 unit inside or outside.
    struct Place {
        const char* name;
        Vec2 at;
        bool inside;
    };
    const Place places[] = {
        {"InRight", {119, 0}, true},       {"OutAbove", {0, 121}, false}, {"InDiagonal", {84, 84}, true},
        {"OutDiagonal", {86, -86}, false}, {"InBelow", {0, -119}, true},  {"Centre", {0, 0}, true},
    };
    std::vector<std::string> expected;
    for (const Place& p : places) {
        Ball(p.name, p.at, 20, 0);
        if (p.inside) expected.push_back(p.name);
    }
    Block("WallIn", {-139, 0}, {80, 400});                  // its right face at x = -99: reaches in
    Block("WallOut", {-210, 0}, {80, 400});                 // right face at -170
    Block("Zone", {0, 250}, {400, 320}, true).SetLayer(3);  // a trigger reaching down to y = 90
    expected.insert(expected.end(), {"WallIn", "Zone"});

    // Inside the circle but not in the world, or on a layer outside the mask.
    Ball("Off", {30, 30}, 20, 0).GetComponent<CircleCollider2D>()->SetEnabled(false);
    Body(Ball("Frozen", {-30, 30}, 20, 0)).SetSimulated(false);
    engine.Destroy(Ball("Destroyed", {30, -30}, 20, 0).Handle());

    auto names = [](const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (Collider2D* c : found) out.push_back(c->Object().Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(world.OverlapCircleAll({0, 0}, 100)), expected);

    std::erase(expected, "Zone");
    EXPECT_EQ(names(world.OverlapCircleAll({0, 0}, 100, PhysicsWorld::ALL_LAYERS & ~(1u << 3))), expected);

    // After steps that move nothing, the answer is the same.
    Steps(2);
    EXPECT_EQ(names(world.OverlapCircleAll({0, 0}, 100, PhysicsWorld::ALL_LAYERS & ~(1u << 3))), expected);
}

}  // namespace
}  // namespace purrfall::test
