// What keeps the C library's sines and cosines out of the contacts, watched in Box2D itself through a real
// game: every cat is a circle centred on its body (its contacts move with the body's centre, never with its
// angle), and every other shape (walls, floor, the start line) sits on a body that never turns.
#include <gtest/gtest.h>

#include <set>

#include "DriverFixture.h"
#include "app/App.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "physics/PhysicsWorld.h"
#include "services/StateSections.h"

namespace purrfall::test {
namespace {

// Looks at every fixture after every frame and notes each object that breaks the rule.
class FixtureWatch : public Component {
public:
    void LateUpdate() override {
        for (const PhysicsWorld::FixtureView& f : PhysicsWorld::Of(GetEngine()).Fixtures()) {
            if (f.circle) {
                ++circles;
                if (f.shapeCenter.x != 0.0f || f.shapeCenter.y != 0.0f || f.massCenter.x != 0.0f ||
                    f.massCenter.y != 0.0f)
                    offCentre.insert(f.object);
            } else {
                if (f.dynamic) dynamicNotCircle.insert(f.object);
                if (f.bodyAngle != 0.0f) turned.insert(f.object);
            }
            if (!f.circle && !f.sensor) ++walls;
        }
    }
    long circles = 0, walls = 0;
    std::set<std::string> offCentre, dynamicNotCircle, turned;
};

class Shapes : public DriverFixture {};

TEST_F(Shapes, CatsAreCentredCirclesAndNothingElseTurns) {
    const std::string start =
        "savefile set TutorialCheck bool true\nrestart\n"
        "waituntil objects.startButtonPanel.active == true timeout 8\n"
        "wait 0.5\nclick normalPlayButton\nwaituntil controller.gameStartCheck == true timeout 5\n";
    const std::string holds =
        "expect fixtureWatch.offCentre == []\nexpect fixtureWatch.dynamicNotCircle == []\n"
        "expect fixtureWatch.turned == []\nexpect fixtureWatch.walls >= 3\n";
    const ScriptRun run = RunScript(
        // Every size of cat in one box, falling onto each other ...
        start +
            "place 1 -200 -400\nplace 2 -100 -400\nplace 3 0 -400\nplace 4 150 -400\nplace 5 -150 -150\n"
            "place 6 150 -100\nplace 7 -120 150\nplace 8 150 250\nplace 9 0 500\nplace 10 0 800\n"
            "place 11 0 1100\nwait 3\nexpect fixtureWatch.circles > 11\n" +
            holds +
            // ... and a game's worth of drops that merge, roll and turn them.
            "restart\n" + start + "autoplay 40\nexpect autoplay.drops > 10\n" + holds,
        {"--seed", "5"}, [](App& app) {
            GameObject& object = app.GetEngine().CreateObject("fixtureWatch");
            FixtureWatch* w = &object.AddComponent<FixtureWatch>();
            app.GetEngine().Service<StateSections>().Add(
                "fixtureWatch",
                [w] {
                    return nlohmann::json{{"circles", w->circles},
                                          {"walls", w->walls},
                                          {"offCentre", w->offCentre},
                                          {"dynamicNotCircle", w->dynamicNotCircle},
                                          {"turned", w->turned}};
                },
                object.Handle());
        });
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace purrfall::test
