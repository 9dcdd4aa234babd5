// The play header in the real game: its labels read over their plates in every mode (WCAG's 3:1 for large
// text is the floor), and the waiting cat, whatever its level and wherever it is aimed, stays below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "DriverFixture.h"
#include "GameParts.h"
#include "app/App.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/GameLifecycle.h"
#include "ui/Camera.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/SpriteRenderer.h"
#include "ui/UiQuery.h"

namespace purrfall::test {
namespace {

double Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
Color Over(Color top, Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1.0f};
}
double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class PlayHeader : public DriverFixture {
protected:
    void SetUp() override {
        Options options;
        options.headless = true;
        options.dataDir = DataDir();
        options.seed = 3;
        app = std::make_unique<App>(options);
        Frames(400);  // past the opening
        Data(app->GetEngine()).player.tutorialCheck = true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->StepFrame(App::FRAME_SECONDS, false);
    }
    // A game of that mode, in play.
    GameData& Play(int mode) {
        GameData& c = Data(app->GetEngine());
        c.play.gameStartingCheck = false;
        Lifecycle(app->GetEngine()).ResetGame(mode);
        for (int i = 0; i < 600 && !c.play.gameStartCheck; ++i) Frames(1);
        EXPECT_TRUE(c.play.gameStartCheck) << "mode " << mode;
        Frames(60);  // the header's tweens are over
        return c;
    }
    GameObject& Named(const std::string& name) {
        GameObject* o = app->GetEngine().FindByName(name);
        if (!o) ADD_FAILURE() << "no " << name;
        return *o;
    }
    std::unique_ptr<App> app;
};

TEST_F(PlayHeader, EveryLabelReadsOverItsPlateInEveryMode) {
    // The face label of each pair, and the plate it sits on.
    const std::pair<const char*, const char*> pairs[] = {
        {"ingameScoreText2", "ingameScorePlate"},
        {"ingameTopScoreText2", "ingameTopScorePlate"},
        {"ingameCoinText2", "coinPanel"},
        {"ingameScoreScoreText2", "ingameScoreScoreText1"},
    };
    for (int mode = 1; mode <= 4; ++mode) {
        Play(mode);
        for (const auto& [face, plate] : pairs) {
            SCOPED_TRACE(std::string("mode ") + std::to_string(mode) + ": " + face);
            const Color text = Named(face).GetComponent<Label>()->color;
            const Color back = Named(plate).GetComponent<Image>()->color;
            // Whatever shows through the plate: the lightest and the darkest background.
            for (const Color behind : {Color{1, 1, 1, 1}, Color{0, 0, 0, 1}})
                EXPECT_GE(Contrast(Over(text, Over(back, behind)), Over(back, behind)), 4.5);
        }
    }
}

TEST_F(PlayHeader, TheBiggestWaitingCatStaysBelowEveryPartOfTheHeader) {
    for (int mode : {1, 2, 4}) {  // the timed modes move the coin panel down
        Play(mode);
        const BallSpawner& spawner = Spawner(app->GetEngine());
        // The lowest edge of anything the header and the pause button draw.
        float headerBottom = 0.0f;
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            if (!o.ActiveInHierarchy()) return;
            if (const auto rect = ui::ScreenRectOf(o);
                rect && (o.GetComponent<Image>() || o.GetComponent<Label>()))
                headerBottom = std::max(headerBottom, rect->y + rect->height);
            for (ObjectHandle child : o.Children())
                if (const GameObject* below = app->GetEngine().Get(child)) visit(*below);
        };
        visit(Named("playHeaderInfoPanel"));
        visit(Named("pauseButtonHolder"));
        EXPECT_GT(headerBottom, 100.0f) << "mode " << mode;  // the header was there to measure

        const Camera& camera = *spawner.mainCamera.Get();
        for (int level = 1; level <= 5; ++level) {
            GameObject& cat = app->GetEngine().Instantiate(*spawner.ballPrefab[std::size_t(level - 1)],
                                                           {0, BallSpawner::WAITING_Y, 0});
            // The whole picture (ears and a hat reach its frame's top edge), aimed anywhere.
            const float top = BallSpawner::WAITING_Y + cat.GetComponent<SpriteRenderer>()->Extents().y;
            EXPECT_GE(camera.WorldToScreen({0, top, 0}).y, headerBottom)
                << "mode " << mode << ", level " << level;
            // And the waiting height keeps it out of the box.
            EXPECT_GT(BallSpawner::WAITING_Y, 650.0f);
            app->GetEngine().Destroy(cat.Handle());
        }
        Frames(1);
    }
}

}  // namespace
}  // namespace purrfall::test
