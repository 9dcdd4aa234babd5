// The world camera: the screen edges are world x -540..540 on a tall screen, and the pointer maps to the
// world through it (what aiming reads).
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/Camera.h"

namespace purrfall::test {
namespace {

TEST(WorldCamera, MapsScreenPixelsToWorldUnitsBothWays) {
    const struct {
        int width, height;
        float orthographicSize;
        Vec2 screen;
        Vec2 world;
    } cases[] = {
        {1080, 1920, 960, {0, 960}, {-540, 0}},    // left edge, middle height
        {1080, 1920, 960, {1080, 0}, {540, 960}},  // top-right corner
        {540, 960, 960, {270, 720}, {0, -480}},    // the default window: half the pixels, same world
        {1536, 2048, 1100, {0, 1024}, {-825, 0}},  // a tablet fitted to 825 ÷ aspect
    };
    for (const auto& c : cases) {
        HeadlessScreen screen(c.width, c.height);
        screen.Load(R"({"objects": [{"name": "Main Camera", "position": [0, 0, -10],
                        "components": [{"type": "Camera", "orthographicSize": )" +
                    std::to_string(c.orthographicSize) + "}]}]}");
        const Camera& camera = *Camera::Main(screen.Get());
        const Vec2 world = camera.ScreenToWorld(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(world.y, c.world.y, 0.01) << c.width << "x" << c.height;
        const Vec2 back = camera.WorldToScreen(Vec3(c.world));
        EXPECT_NEAR(back.x, c.screen.x, 0.01);
        EXPECT_NEAR(back.y, c.screen.y, 0.01);
        Input::Of(screen.Get()).InjectPointer(c.screen, true);
        EXPECT_NEAR(Input::Of(screen.Get()).PointerWorldPosition().x, c.world.x, 0.01);
    }
}

}  // namespace
}  // namespace purrfall::test
