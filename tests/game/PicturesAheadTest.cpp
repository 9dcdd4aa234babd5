// Pictures made ahead in the real game: once a game has started, no drawn frame of play stops to rasterise
// a picture it shows for the first time (a cat's other faces, a new level of cat, the pops and the combo
// banner), however the box goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverFixture.h"
#include "GameParts.h"
#include "app/App.h"
#include "economy/AdController.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/GameLifecycle.h"
#include "physics/Rigidbody2D.h"
#include "ui/PictureCache.h"
#include "ui/RenderSystem.h"

namespace purrfall::test {
namespace {

class PicturesAhead : public DriverFixture {
protected:
    void SetUp() override {
        Options options;
        options.headless = true;
        options.dataDir = DataDir();
        options.seed = 4;
        options.screenWidth = 540;
        options.screenHeight = 960;
        app = std::make_unique<App>(options);
        Frames(400);  // past the opening
        if (AdController::instance) AdController::instance->ConsentNonPersonalisedButton();
        Data(app->GetEngine()).player.tutorialCheck = true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->StepFrame(App::FRAME_SECONDS, true);
    }
    // Drawn frames of play that waited for a picture never drawn before.
    int WaitingFrames(int n) {
        int waited = 0;
        for (int i = 0; i < n; ++i) {
            app->StepFrame(App::FRAME_SECONDS, true);
            waited += RenderSystem::Of(app->GetEngine()).LastFrameFirstSights();
        }
        return waited;
    }
    // Two cats of that level dropped side by side into the box, touching: they merge as they fall.
    void DropPair(int level) {
        GameData& c = Data(app->GetEngine());
        for (float side : {-1.0f, 1.0f}) {
            GameObject& o = app->GetEngine().Instantiate(
                *Spawner(app->GetEngine()).ballPrefab.at(std::size_t(level - 1)), {0, 0, 0});
            c.ballPool.push_back(o.Handle());
            auto& ball = *o.GetComponent<BallController>();
            // The collider lies inside the picture: a little closer than the pictures' edges, they touch.
            o.SetPosition({side * ball.ballRadiusX * 0.7f, 300.0f, 0});
            ball.waitCheck = false;
            ball.droppedCheck = ball.startCollisionCheck = true;
            ball.body->SetType(BodyType::Dynamic);
            ball.SetSettledLayer();
        }
    }
    // Takes the landed cats out of the box, so that the next pair meets only itself.
    void EmptyBox() {
        GameData& c = Data(app->GetEngine());
        std::vector<ObjectHandle> kept;
        for (ObjectHandle h : c.ballPool)
            if (GameObject* o = app->GetEngine().Get(h)) {
                const auto* ball = o->GetComponent<BallController>();
                if (ball && ball->waitCheck)
                    kept.push_back(h);
                else
                    app->GetEngine().Destroy(h);
            }
        c.ballPool = kept;
    }
    std::unique_ptr<App> app;
};

TEST_F(PicturesAhead, NoFrameOfPlayWaitsForAPictureOfTheGame) {
    GameData& c = Data(app->GetEngine());
    c.player.maxBallNumber = 5;  // a player who has met six cats (counted from 0)
    Lifecycle(app->GetEngine()).ResetGame(1);
    for (int i = 0; i < 600 && !c.play.gameStartCheck; ++i) Frames(1);
    ASSERT_TRUE(c.play.gameStartCheck);
    // What the start asked for is made by now in a real game (the transition alone lasts 0.3 s); headless
    // frames come faster than that.
    PictureCache& pictures = PictureCache::Of(app->GetEngine());
    pictures.WaitForPrefetches();
    Frames(2);
    const std::size_t madeAtStart = pictures.RasterCount();
    // Pairs of every level met, and the one after: collisions show surprised faces, merges the merge face
    // and the next level's cat, with the score and coin pops, the merge ring and the combo banner.
    int waited = 0;
    for (int level = 1; level <= 6; ++level) {
        DropPair(level);
        waited += WaitingFrames(90);
        EmptyBox();
    }
    EXPECT_EQ(waited, 0);
    EXPECT_EQ(c.balls.gameMaxBallNumber, 6) << "a cat of the level after those met was made";
    EXPECT_GT(c.play.scoreNumber, 0) << "the pairs merged";
    EXPECT_GT(pictures.RasterCount(), madeAtStart)
        << "new sizes, made on the worker while a near one stood in";
}

}  // namespace
}  // namespace purrfall::test
