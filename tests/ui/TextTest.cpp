// Labels: CJK text renders real glyphs, rendered text is cached, and a label bound to a term follows the
// language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "localization/Localization.h"
#include "ui/FontLibrary.h"
#include "ui/Label.h"
#include "ui/UiQuery.h"

namespace purrfall::test {
namespace {

// One label per string, each in its own 300 × 150 box down the screen; returns the ink of each box.
std::vector<Picture> Render(const std::vector<std::string>& texts) {
    // One tall screen serves every string, 150 pixels of height for each, so five texts share a
    // single 300 × 750 capture.
    HeadlessScreen screen(300, 150 * int(texts.size()));
    std::string children;
    // Each label hangs from the top edge, box i starting 150 × i pixels down: the third text has i
    // = 2 and begins at y 300. Texts are pasted into the JSON as they stand, so they must hold no
    // quote or backslash.
    for (std::size_t i = 0; i < texts.size(); ++i)
        children += std::string(i ? "," : "") + R"({"name": "l)" + std::to_string(i) +
                    R"(", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1], "anchoredPosition": [0, )" +
                    std::to_string(-150.0 * i) + R"(], "size": [0, 150]},
            "components": [{"type": "Label", "fontSize": 96, "color": "#000000", "text": ")" +
                    texts[i] + R"("}]})";
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [300, 150]}],
         "children": [)" +
        children + "]}]}");
    const Picture frame = screen.Capture();
    std::vector<Picture> boxes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Picture box{300, 150, {}};
        // A box spans the full width of the frame, so its rows lie together in the pixel data and
        // one range copies it. Each box is 300 × 150 × 4 = 180000 bytes; box 2 starts at byte
        // 360000.
        box.rgba.assign(frame.rgba.begin() + i * 300 * 150 * 4, frame.rgba.begin() + (i + 1) * 300 * 150 * 4);
        boxes.push_back(std::move(box));
    }
    return boxes;
}

// Looks at the first byte of each four-byte pixel only, which is enough for black text on white.
// Antialiased edge pixels count when they are darker than half.
int Ink(const Picture& p) {
    int dark = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) dark += p.rgba[i] < 128;
    return dark;
}

TEST(LabelText, JapaneseAndKoreanDrawTheirOwnGlyphsNotMissingGlyphBoxes) {
    // U+E000..E002 are private-use characters no font draws: they come out as the missing-glyph box.
    const auto boxes = Render({"ねこ", "고양이", "猫です", "\uE000\uE001", "Cat"});
    // Index 3 is left out because it is the missing-glyph text the others are compared with.
    for (int i : {0, 1, 2, 4}) {
        EXPECT_GT(Ink(boxes[i]), 200) << "text " << i << " has ink";
        EXPECT_NE(boxes[i].rgba, boxes[3].rgba) << "text " << i << " is not missing-glyph boxes";
    }
    // Two different strings of the same length would be pixel-identical if both were boxes.
    EXPECT_NE(boxes[0].rgba, Render({"いぬ"})[0].rgba);
}

// The box around the dark pixels of a frame.
struct InkBounds {
    // The starting box is inside out, so the first dark pixel replaces all four sides. Without
    // dark pixels it stays that way, with right below left, and a width taken from it is negative.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
InkBounds InkBox(const Picture& p) {
    InkBounds ink;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y)[0] < 128)
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                       std::max(ink.bottom, y)};
    return ink;
}

TEST(LabelText, AlignmentPlacesTheTextInItsRectAndWrappingBreaksItAtTheWidth) {
    // A 600 × 400 rect in the middle of a 1080 × 1920 screen: x 240..840, y 760..1160.
    auto frame = [](const std::string& settings) {
        // Every call builds a screen of its own, so no cached text carries over between settings.
        // The settings close the label's JSON object, so they must be complete members joined by
        // commas, with none trailing.
        HeadlessScreen screen;
        screen.Load(
            R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
              {"name": "l", "rect": {"size": [600, 400]}, "components": [{"type": "Label", "color": "#000000", "fontSize": 60, )" +
            settings + "}]}]}]}");
        return InkBox(screen.Capture());
    };
    const InkBounds upperLeft = frame(R"("text": "Nya", "alignment": "upperLeft")");
    const InkBounds lowerRight = frame(R"("text": "Nya", "alignment": "lowerRight")");
    const InkBounds centre = frame(R"("text": "Nya")");
    // Ink does not touch the rect exactly: glyphs have side bearings, and a line is taller than
    // its letters. The vertical tolerance is therefore wider than the horizontal one.
    EXPECT_NEAR(upperLeft.left, 240, 12);
    EXPECT_NEAR(upperLeft.top, 760, 30);
    EXPECT_NEAR(lowerRight.right, 840, 12);
    EXPECT_NEAR(lowerRight.bottom, 1160, 30);
    // This label names no alignment, so these two checks also pin the default to the centre: (240
    // + 840) / 2 = 540 and (760 + 1160) / 2 = 960.
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 540, 6);
    EXPECT_NEAR((centre.top + centre.bottom) / 2.0, 960, 20);

    const std::string longText = R"("text": "the cats fall and merge into bigger cats")";
    const InkBounds wrapped = frame(longText);
    const InkBounds oneLine = frame(longText + R"(, "wrap": false)");
    EXPECT_LE(wrapped.right - wrapped.left, 600);
    // At font size 60, ink taller than 120 pixels needs more than one line, while the unwrapped
    // text must stay below 80. This check also demands ink, since an empty frame would pass the
    // width check above.
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * 60);
    EXPECT_GT(oneLine.right - oneLine.left, 600);
    EXPECT_LT(oneLine.bottom - oneLine.top, 80);
}

TEST(LabelText, RendersAgainOnlyWhenWhatItShowsChanges) {
    HeadlessScreen screen(270, 480);
    screen.LoadCanvas(
        R"({"name": "score", "rect": {"size": [600, 200]}, "components": [{"type": "Label", "text": "120"}]})");
    Label& label = *screen.Find("score").GetComponent<Label>();
    screen.Capture();
    // The count after the first capture is the baseline, so the test does not depend on how many
    // renders it took to get there.
    const int once = label.RenderCount();
    screen.Capture();
    label.color.a = 0.5f;  // opacity is applied when drawn
    screen.Capture();
    EXPECT_EQ(label.RenderCount(), once);
    label.text = "130";
    screen.Capture();
    label.fontSize = 60;
    screen.Capture();
    // Alpha stays at the 0.5 set earlier, so only the red, green and blue parts differ from the
    // last render. The second capture below changes nothing and must add nothing.
    label.color = Color{1, 0, 0, 0.5f};
    screen.Capture();
    screen.Capture();
    // Text, font size and colour were each changed before a capture of their own, which makes
    // three renders.
    EXPECT_EQ(label.RenderCount(), once + 3);
}

// Texts at sizes that take turns: a size that comes back gets a face of its own, which keeps its glyphs,
// and draws the very pixels the face shared by every size drew.
TEST(LabelText, ASizeThatComesBackDrawsTheSameFromAFaceOfItsOwn) {
    HeadlessScreen screen(540, 960);
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [540, 960]}],
         "children": [
          {"name": "small", "rect": {"anchoredPosition": [0, 200], "size": [500, 120]},
           "components": [{"type": "Label", "fontSize": 40, "color": "#000000", "text": "12"}]},
          {"name": "large", "rect": {"anchoredPosition": [0, -200], "size": [500, 200]},
           "components": [{"type": "Label", "fontSize": 84, "color": "#000000", "text": "345"}]}]}]})");
    Label& small = *screen.Find("small").GetComponent<Label>();
    Label& large = *screen.Find("large").GetComponent<Label>();
    const Picture shared = screen.Capture();
    FontLibrary& fonts = FontLibrary::Of(screen.Get());
    // Sizes 40 and 84 have been drawn once each, so neither has come back yet.
    EXPECT_EQ(fonts.SizedFaces(false), 0);
    // A score counting up: both labels render again every frame.
    for (int i = 0; i < 4; ++i) {
        // New text in both labels defeats the cached pictures, so every capture has to draw at 40
        // and at 84 again, in turns.
        small.text = std::to_string(20 + i);
        large.text = std::to_string(400 + i);
        screen.Capture();
    }
    // Waiting comes before the count and the last capture, so that neither depends on how quickly
    // the faces become ready.
    fonts.WaitForFaces();
    EXPECT_EQ(fonts.SizedFaces(false), 2) << "both sizes came back after the other";
    // The first frame's texts return, so the two captures can be compared byte for byte. They
    // differ from the last texts shown (23 and 403), so both labels have to render again.
    small.text = "12";
    large.text = "345";
    const Picture own = screen.Capture();
    ASSERT_EQ(own.rgba.size(), shared.rgba.size());
    EXPECT_TRUE(own.rgba == shared.rgba);
    // Two blank frames would be equal as well; this makes sure something was drawn.
    EXPECT_GT(Ink(own), 0);
}

TEST(LabelText, ABoundLabelFollowsTheLanguage) {
    // The process id keeps test processes running at the same time from writing each other's
    // table.
    const auto table =
        std::filesystem::temp_directory_path() / ("purrfall-terms-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, closed at the end of this statement, so the whole table is on
    // disk before LoadTable opens it.
    std::ofstream(table) << R"({"languages": ["en", "ko", "ja", "zh-tw", "zh-sc", "es", "pt"],
        "terms": {"Basic_Start": {"en": "Start", "ko": "시작", "ja": "スタート", "zh-tw": "開始", "zh-sc": "开始", "es": "Empezar", "pt": "Começar"}}})";
    HeadlessScreen screen(270, 480);
    Localization& localization = screen.Get().Service<Localization>();
    std::string error;
    ASSERT_TRUE(localization.LoadTable(table.string(), &error)) << error;
    std::filesystem::remove(table);
    screen.LoadCanvas(
        R"({"name": "startText", "rect": {"size": [600, 200]}, "components": [{"type": "Label", "term": "Basic_Start"}]})");
    // A frame runs before each reading, giving the label its chance to take up the term's text in
    // the current language.
    screen.Frames();
    EXPECT_EQ(ui::LabelText(screen.Find("startText")), "Start");
    // The scene is not reloaded or touched here: the change of language and one frame must be
    // enough to replace the text.
    localization.SetLanguage(Language::Japanese);
    screen.Frames();
    EXPECT_EQ(ui::LabelText(screen.Find("startText")), "スタート");
}

}  // namespace
}  // namespace purrfall::test
