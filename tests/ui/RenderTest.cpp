// Pixels of headless frames: pictures, tinted and rounded rects, radial fills, group alpha, sprites, and a
// missing picture that draws nothing but never stops the frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/Log.h"
#include "render/Rasterizer.h"
#include "render/SdlBackend.h"
#include "ui/Camera.h"
#include "ui/Image.h"
#include "ui/PictureCache.h"
#include "ui/RenderSystem.h"

namespace purrfall::test {
namespace {

// A small screen: 270 × 480 at a quarter of the reference canvas.
class Frame : public ::testing::Test {
protected:
    Frame() : screen(270, 480) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("purrfall-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "square.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
            << R"(<rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/></svg>)";
        std::ofstream(dir / "white.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ffffff"/></svg>)";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Picture(const char* name) const { return (dir / name).string(); }

    HeadlessScreen screen;
    std::filesystem::path dir;
};

TEST_F(Frame, ImagesTintsAndRadialFillsLandOnTheirPixels) {
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#102030"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
          {"name": "picture", "rect": {"anchoredPosition": [-270, 480], "size": [400, 400]},
           "components": [{"type": "Image", "picture": ")" +
        Picture("square.svg") + R"("}]},
          {"name": "tinted", "rect": {"anchoredPosition": [270, 480], "size": [400, 400]},
           "components": [{"type": "Image", "color": "#40c080"}]},
          {"name": "dial", "rect": {"anchoredPosition": [0, -300], "size": [800, 800]},
           "components": [{"type": "Image", "color": "#ffffff", "imageType": "filled", "fillAmount": 0.25}]},
          {"name": "faded", "rect": {"anchoredPosition": [0, 300], "size": [100, 100]},
           "components": [{"type": "CanvasGroup", "alpha": 0.5}],
           "children": [{"name": "fadedChild", "rect": {"fill": true}, "components": [{"type": "Image", "color": "#ffffff"}]}]}]}]})");
    const auto frame = screen.Capture();
    ASSERT_EQ(frame.width, 270);
    // The picture: red left half, blue right half of a 100 × 100 pixel square centred at (67.5, 120).
    EXPECT_TRUE(Near(frame.At(45, 120), 255, 0, 0)) << "left half of the picture";
    EXPECT_TRUE(Near(frame.At(90, 120), 0, 0, 255)) << "right half of the picture";
    EXPECT_TRUE(Near(frame.At(202, 120), 0x40, 0xc0, 0x80)) << "tinted rect";
    EXPECT_TRUE(Near(frame.At(5, 5), 0x10, 0x20, 0x30)) << "camera background";
    // The dial fills a quarter from the top, clockwise: the upper right quarter only.
    EXPECT_TRUE(Near(frame.At(135 + 40, 315 - 40), 255, 255, 255)) << "filled quarter";
    EXPECT_TRUE(Near(frame.At(135 - 40, 315 - 40), 0x10, 0x20, 0x30)) << "unfilled upper left";
    EXPECT_TRUE(Near(frame.At(135 + 40, 315 + 40), 0x10, 0x20, 0x30)) << "unfilled lower right";
    // Half the group's alpha over the background.
    EXPECT_TRUE(Near(frame.At(135, 165), (0x10 + 255) / 2, (0x20 + 255) / 2, (0x30 + 255) / 2, 3))
        << "group alpha";
}

TEST_F(Frame, RadialFillsCoverTheirShareClockwiseOrNot) {
    // Probes 40 pixels out from the dial's centre: upper right, lower right, lower left, upper left.
    const Vec2 probes[4] = {{40, -40}, {40, 40}, {-40, 40}, {-40, -40}};
    const struct {
        float fill;
        bool clockwise;
        bool picture;
        bool filled[4];
    } cases[] = {
        {0.6f, true, false, {true, true, false, false}},  // past half: two quarters and a bit of the third
        {0.6f, false, true, {false, false, true, true}},  // mirrored, with a picture
        {0.99f, true, true, {true, true, true, true}},
        {0.1f, true, false, {false, false, false, false}},  // only a sliver at the top
    };
    for (const auto& c : cases) {
        HeadlessScreen dial(270, 480);
        dial.Load(
            R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
              {"name": "dial", "rect": {"size": [800, 800]}, "components": [{"type": "Image", "imageType": "filled", "fillAmount": )" +
            std::to_string(c.fill) + R"(, "fillClockwise": )" + (c.clockwise ? "true" : "false") +
            (c.picture ? R"(, "picture": ")" + Picture("white.svg") + R"(")" : std::string()) + "}]}]}]}");
        const auto frame = dial.Capture();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(frame.At(int(135 + probes[i].x), int(240 + probes[i].y))[0] > 128, c.filled[i])
                << "fill " << c.fill << (c.clockwise ? " clockwise" : " counter-clockwise") << ", probe "
                << i;
    }
}

TEST_F(Frame, RoundedPanelsLeaveTheirCornersOpenAndSpritesSitOnTheWorldCamera) {
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "orthographicSize": 960, "backgroundColor": "#000000"}]},
        {"name": "ball", "position": [270, -480], "scale": 100, "components": [{"type": "SpriteRenderer", "color": "#ffff00"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
          {"name": "panel", "rect": {"anchoredPosition": [-270, 480], "size": [400, 400]},
           "components": [{"type": "Image", "color": "#ffffff", "cornerRadius": 100}]}]}]})");
    const auto frame = screen.Capture();
    EXPECT_TRUE(Near(frame.At(67, 120), 255, 255, 255)) << "panel middle";
    EXPECT_TRUE(Near(frame.At(20, 73), 0, 0, 0)) << "the rounded-off corner";
    EXPECT_TRUE(Near(frame.At(67, 74), 255, 255, 255)) << "the top edge between the corners";
    // World (270, -480) with half-height 960 on a 480-pixel-high screen: a quarter in from the right and
    // bottom edges; the sprite is 100 units, 25 pixels, wide.
    EXPECT_TRUE(Near(frame.At(202, 360), 255, 255, 0)) << "sprite centre";
    EXPECT_TRUE(Near(frame.At(202 + 15, 360), 0, 0, 0)) << "beside the sprite";
}

TEST(SlicedImage, KeepsItsBorderWidthWhileTheMiddleStretches) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("purrfall-sliced-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A 100 × 100 frame: 20 pixels of red border round a white middle.
    std::ofstream(dir / "frame.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
        << R"(<rect width="100" height="100" fill="#ff0000"/><rect x="20" y="20" width="60" height="60" fill="#ffffff"/></svg>)";
    HeadlessScreen screen;
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
          {"name": "panel", "rect": {"size": [600, 300]},
           "components": [{"type": "Image", "picture": ")" +
        (dir / "frame.svg").string() + R"(", "imageType": "sliced", "sliceBorder": 20}]}]}]})");
    const auto frame = screen.Capture();
    std::filesystem::remove_all(dir);
    // The panel spans x 240..840, y 810..1110; its border stays 20 pixels wide on every side.
    for (auto [x, y] : {std::pair{250, 960}, {830, 960}, {540, 820}, {540, 1100}})
        EXPECT_TRUE(Near(frame.At(x, y), 255, 0, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{270, 960}, {810, 960}, {540, 840}, {540, 1080}, {540, 960}})
        EXPECT_TRUE(Near(frame.At(x, y), 255, 255, 255)) << x << "," << y;
}

TEST_F(Frame, AMissingPictureIsNamedOnceAndTheRestStillDraws) {
    Log::ClearRecent();
    screen.LoadCanvas(
        R"({"name": "broken", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "picture": "no/such/cat.svg"}]},
                         {"name": "fine", "rect": {"anchoredPosition": [0, -600], "size": [200, 200]}, "components": [{"type": "Image", "color": "#ff00ff"}]})");
    screen.Capture();
    const auto frame = screen.Capture();
    EXPECT_TRUE(Near(frame.At(135, 390), 255, 0, 255));
    int mentions = 0;
    for (const std::string& line : Log::Recent())
        if (line.find("no/such/cat.svg") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
}

TEST_F(Frame, PicturesAreRasterisedOncePerSizeStep) {
    PictureCache& cache = PictureCache::Of(screen.Get());
    screen.LoadCanvas(
        R"({"name": "grow", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "picture": ")" +
        Picture("square.svg") + R"("}]})");
    GameObject& grow = screen.Find("grow");
    screen.Capture();
    const std::size_t first = cache.RasterCount();
    screen.Capture();
    EXPECT_EQ(cache.RasterCount(), first) << "the same size again";
    // A pop from scale 0.5 to 1 over 30 frames crosses only a few size steps.
    for (int i = 0; i <= 30; ++i) {
        const float s = 0.5f + i / 60.0f;
        grow.transform.localScale = {s, s, 1};
        screen.Capture();
    }
    EXPECT_LE(cache.RasterCount() - first, 5u);
}

TEST_F(Frame, SizesNoFrameDrawsAreLetGoAndThePictureStillShowsAtOnceAtThemAgain) {
    PictureCache& cache = PictureCache::Of(screen.Get());
    screen.LoadCanvas(
        R"({"name": "grow", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "picture": ")" +
        Picture("square.svg") + R"("}]})");
    GameObject& grow = screen.Find("grow");
    // Drawn at four sizes, a few frames each, then at the last one only.
    for (float s : {0.4f, 0.6f, 0.8f, 1.0f})
        for (int i = 0; i < 4; ++i) {
            grow.transform.localScale = {s, s, 1};
            screen.Capture();
        }
    const std::size_t held = cache.HeldBytes();
    for (std::uint64_t i = 0; i < PictureCache::KEEP_FRAMES + 61; ++i) screen.Capture();
    EXPECT_EQ(cache.ReleasedCount(), 3u) << "the three sizes not drawn lately";
    EXPECT_LT(cache.HeldBytes(), held);
    // Back at a size that was let go: the size kept stands in for the frame, nothing is blank.
    grow.transform.localScale = {0.4f, 0.4f, 1};
    const auto frame = screen.Capture();
    EXPECT_TRUE(Near(frame.At(135 - 10, 240 - 5), 255, 0, 0, 12)) << "red half";
    EXPECT_TRUE(Near(frame.At(135 + 10, 240 + 5), 0, 0, 255, 12)) << "blue half";
}

TEST_F(Frame, PicturesNoFrameDrewLatelyGoBeyondTheirBudgetAndShowAtOnceWhenAskedAgain) {
    PictureCache& cache = PictureCache::Of(screen.Get());
    std::ofstream(dir / "black.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100"/></svg>)";
    // Three whole-screen pictures, each rasterised at 512 × 512 (a megabyte): all drawn, then one only.
    auto image = [&](const char* name, const char* picture) {
        return std::string(R"({"name": ")") + name + R"(", "rect": {"fill": true}, "components": [)" +
               R"({"type": "Image", "picture": ")" + Picture(picture) + R"("}]})";
    };
    screen.LoadCanvas(image("a", "square.svg") + ", " + image("b", "white.svg") + ", " +
                      image("c", "black.svg"));
    const std::size_t budget = 4 * 270 * 480 * 4;
    screen.Capture();
    ASSERT_GT(cache.HeldBytes(), budget) << "all are drawn: all stay";
    screen.Find("b").SetActive(false);
    screen.Find("c").SetActive(false);
    for (std::uint64_t i = 0; i <= PictureCache::BIG_IDLE_FRAMES + 61; ++i)
        screen.Capture();  // a check a second
    EXPECT_LE(cache.HeldBytes(), budget) << "one no frame drew is let go";
    EXPECT_GT(cache.HeldBytes(), budget / 2) << "the one drawn stays, and one that need not go";
    // Shown again, each alone: drawn in the frame that shows it.
    const struct {
        const char* name;
        int r, g, b;
    } shown[] = {{"b", 255, 255, 255}, {"c", 0, 0, 0}, {"a", 255, 0, 0}};
    for (const auto& one : shown) {
        for (const char* name : {"a", "b", "c"}) screen.Find(name).SetActive(std::string(name) == one.name);
        const auto frame = screen.Capture();
        EXPECT_TRUE(Near(frame.At(45, 240), one.r, one.g, one.b)) << one.name;
    }
}

TEST_F(Frame, TurnedCopiesOfStillPicturesKeepWithinTheirBudget) {
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#406040"}]},
        {"name": "ball", "position": [0, 0], "rotation": 10, "scale": 300,
         "components": [{"type": "SpriteRenderer", "picture": ")" +
        Picture("square.svg") + R"("}]}]})");
    GameObject& ball = screen.Find("ball");
    const StillPictures& still = RenderSystem::Of(screen.Get()).Still();
    // Still at forty angles in turn, a few frames each: a copy at each, a quarter of the budget or so.
    std::size_t most = 0;
    for (int angle = 0; angle < 40; ++angle) {
        ball.transform.localRotation = 10.0f + 2.0f * float(angle);
        for (int i = 0; i < 4; ++i) screen.Capture();
        most = std::max(most, still.HeldBytes());
    }
    EXPECT_EQ(still.Budget(), std::size_t(270 * 480 * 4 * 3 / 2));
    EXPECT_GT(most, still.Budget() / 2) << "the copies were made";
    EXPECT_LE(most, still.Budget());
    // The copy the last frame drew stays: the picture is drawn from it.
    const std::size_t held = still.HeldBytes();
    const auto copied = screen.Capture();
    EXPECT_EQ(still.HeldBytes(), held);
    EXPECT_FALSE(Near(copied.At(135, 240), 0x40, 0x60, 0x40, 30)) << "the picture, not the background";
}

TEST_F(Frame, ATurnedTintedPictureLooksTheSameMovingAndSettled) {
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#406040"}]},
        {"name": "ball", "position": [0, 0], "rotation": 30, "scale": 600,
         "components": [{"type": "SpriteRenderer", "picture": ")" +
        Picture("square.svg") + R"(", "color": "#80ff80"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
          {"name": "backdrop", "rect": {"anchoredPosition": [0, -700], "size": [600, 300]},
           "components": [{"type": "Image", "picture": ")" +
        Picture("square.svg") + R"(", "color": "#ffffff"}]}]}]})");
    const auto direct = screen.Capture();  // first sight: drawn scaled, turned and tinted on the fly
    screen.Capture();
    const auto cached = screen.Capture();  // still for two frames: from its copy at its size, on whole pixels
    int differing = 0;
    for (std::size_t i = 0; i < direct.rgba.size(); i += 4)
        differing += std::abs(direct.rgba[i] - cached.rgba[i]) > 40 ||
                     std::abs(direct.rgba[i + 2] - cached.rgba[i + 2]) > 40;
    // Only the ring of edge pixels (600 around the 150-pixel square) may differ by the filtering and the
    // placement on whole pixels; the picture's halves keep their tinted colours.
    EXPECT_LT(differing, 600);
    EXPECT_TRUE(Near(cached.At(135 - 20, 240 - 10), 0x80, 0, 0, 12)) << "red half, tinted";
    EXPECT_TRUE(Near(cached.At(135 + 20, 240 + 10), 0, 0, 0x80, 12)) << "blue half, tinted";
    EXPECT_TRUE(Near(cached.At(105, 240 + 175 + 10), 255, 0, 0, 12)) << "opaque picture copied as it is";
}

TEST_F(Frame, AStillTurnedPictureLooksTheSameBeforeAndAfterItsCopyIsMade) {
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#406040"}]},
        {"name": "ball", "position": [0, 0], "rotation": 33.3, "scale": 600,
         "components": [{"type": "SpriteRenderer", "picture": ")" +
        Picture("square.svg") + R"("}]}]})");
    screen.Capture();  // first sight
    screen.Capture();  // still: its copies are asked for, made in the background
    // A capture waits for the copies asked for before it: this one draws from the copy at its size, turned
    // directly (its turned copy is being made); the next one copies the turned copy 1:1.
    const auto direct = screen.Capture();
    const auto copied = screen.Capture();
    int worst = 0;
    for (std::size_t i = 0; i < direct.rgba.size(); ++i)
        worst = std::max(worst, std::abs(direct.rgba[i] - copied.rgba[i]));
    EXPECT_LE(worst, 2);
}

TEST_F(Frame, AFrameLikeTheOneOnTheScreenIsNeitherDrawnNorShownAgain) {
    screen.LoadCanvas(
        R"({"name": "p", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "color": "#336699"}]})");
    RenderSystem& render = RenderSystem::Of(screen.Get());
    render.Draw();
    ASSERT_TRUE(render.LastFrameDrawn());
    const std::uint64_t drawn = render.FramesDrawn();
    render.Draw();
    EXPECT_FALSE(render.LastFrameDrawn()) << "nothing changed";
    EXPECT_EQ(render.FramesDrawn(), drawn);
    screen.Find("p").transform.localPosition.x += 10;
    render.Draw();
    EXPECT_TRUE(render.LastFrameDrawn()) << "the panel moved";
    render.Invalidate();
    render.Draw();
    EXPECT_TRUE(render.LastFrameDrawn()) << "the screen lost its pixels";
    // A capture draws even an unchanged frame (a GPU's back buffer is gone after a present), and the
    // screen still holds the frame.
    EXPECT_TRUE(Near(screen.Capture().At(135 + 12, 240), 0x33, 0x66, 0x99));
    EXPECT_TRUE(render.LastFrameDrawn());
}

// Where the renderer's back buffer outlives a present, a frame drawn only where it changed shows the frame
// as one renderer draws it whole: never the renderer's pixels beside the CPU's, which part from each other
// at every scaled edge.
TEST_F(Frame, OnAKeptBackBufferAFrameDrawnInPartsShowsTheWholeFrame) {
    Screen& shown = Screen::Of(screen.Get());
    shown.SetSoftwareTarget(nullptr);
    shown.SetKeepsBackBuffer(true);
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#406040"}]},
        {"name": "dot", "position": [0, 0], "scale": 40, "components": [{"type": "SpriteRenderer"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
          {"name": "panel", "rect": {"size": [600, 300]},
           "components": [{"type": "Image", "picture": ")" +
        Picture("square.svg") + R"(", "imageType": "sliced", "sliceBorder": 20}]}]}]})");
    RenderSystem& render = RenderSystem::Of(screen.Get());
    screen.Capture();  // the whole frame
    screen.Find("dot").transform.localPosition.y += 20;
    render.Draw();  // only round the dot
    const SDL_Rect area = shown.GameArea();
    ASSERT_LT(render.LastDamage().w * render.LastDamage().h, area.w * area.h / 8);
    std::vector<std::uint8_t> parts(std::size_t(area.w) * area.h * 4);
    SDL_RenderReadPixels(shown.Renderer(), &area, SDL_PIXELFORMAT_RGBA32, parts.data(), area.w * 4);
    // The same list drawn whole by the CPU's rasteriser and by SDL's renderer.
    const DrawList& list = *render.ShownList();
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* cpu = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    Rasterizer(1).Draw(list, cpu, {0, 0, area.w, area.h});
    SDL_BlitSurface(cpu, nullptr, whole, nullptr);
    auto worstAgainst = [&](const SDL_Surface* s) {
        int worst = 0;
        for (int y = 0; y < area.h; ++y)
            for (int i = 0; i < area.w * 4; ++i)
                worst =
                    std::max(worst, std::abs(parts[std::size_t(y) * area.w * 4 + i] -
                                             static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + i]));
        return worst;
    };
    const int fromCpu = worstAgainst(whole);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(whole);
    DrawWithRenderer(list, other, {0, 0, area.w, area.h});
    SDL_RenderFlush(other);
    const int fromSdl = worstAgainst(whole);
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(cpu);
    SDL_FreeSurface(whole);
    EXPECT_LE(std::min(fromCpu, fromSdl), 2) << "CPU " << fromCpu << ", SDL " << fromSdl;
}

TEST(ScreenCapture, WritesAPngThatReadsBackAsTheSamePixels) {
    HeadlessScreen screen(90, 160);
    screen.LoadCanvas(
        R"({"name": "p", "rect": {"fill": true}, "components": [{"type": "Image", "color": "#336699"}]})");
    const auto frame = screen.Capture();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("purrfall-capture-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::string error;
    ASSERT_TRUE(WritePng(frame, path, &error)) << error;
    const auto back = ReadPicture(path);
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, 90);
    EXPECT_EQ(back.height, 160);
    EXPECT_EQ(back.rgba, frame.rgba);
    EXPECT_FALSE(WritePng(frame, "/no/such/folder/x.png", &error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace purrfall::test
