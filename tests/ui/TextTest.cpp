// Labels: CJK text renders real glyphs, rendered text is cached, and a label bound to a term follows the
// language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "localization/Localization.h"
#include "ui/Label.h"
#include "ui/UiQuery.h"

namespace purrfall::test {
namespace {

// One label per string, each in its own 300 × 150 box down the screen; returns the ink of each box.
std::vector<Picture> Render(const std::vector<std::string>& texts) {
    HeadlessScreen screen(300, 150 * int(texts.size()));
    std::string children;
    for (std::size_t i = 0; i < texts.size(); ++i)
        children += std::string(i ? "," : "") + R"({"name": "l)" + std::to_string(i) + R"(", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1], "anchoredPosition": [0, )" + std::to_string(-150.0 * i) + R"(], "size": [0, 150]},
            "components": [{"type": "Label", "fontSize": 96, "color": "#000000", "text": ")" + texts[i] + R"("}]})";
    screen.Load(R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [300, 150]}],
         "children": [)" + children + "]}]}");
    const Picture frame = screen.Capture();
    std::vector<Picture> boxes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Picture box{300, 150, {}};
        box.rgba.assign(frame.rgba.begin() + i * 300 * 150 * 4, frame.rgba.begin() + (i + 1) * 300 * 150 * 4);
        boxes.push_back(std::move(box));
    }
    return boxes;
}

int Ink(const Picture& p) {
    int dark = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) dark += p.rgba[i] < 128;
    return dark;
}

TEST(LabelText, JapaneseAndKoreanDrawTheirOwnGlyphsNotMissingGlyphBoxes) {
    // U+E000..E002 are private-use characters no font draws: they come out as the missing-glyph box.
    const auto boxes = Render({"ねこ", "고양이", "猫です", "\uE000\uE001", "Cat"});
    for (int i : {0, 1, 2, 4}) {
        EXPECT_GT(Ink(boxes[i]), 200) << "text " << i << " has ink";
        EXPECT_NE(boxes[i].rgba, boxes[3].rgba) << "text " << i << " is not missing-glyph boxes";
    }
    // Two different strings of the same length would be pixel-identical if both were boxes.
    EXPECT_NE(boxes[0].rgba, Render({"いぬ"})[0].rgba);
}

TEST(LabelText, RendersAgainOnlyWhenWhatItShowsChanges) {
    HeadlessScreen screen(270, 480);
    screen.LoadCanvas(R"({"name": "score", "rect": {"size": [600, 200]}, "components": [{"type": "Label", "text": "120"}]})");
    Label& label = *screen.Find("score").GetComponent<Label>();
    screen.Capture();
    const int once = label.RenderCount();
    screen.Capture();
    label.color.a = 0.5f;  // opacity is applied when drawn
    screen.Capture();
    EXPECT_EQ(label.RenderCount(), once);
    label.text = "130";
    screen.Capture();
    label.fontSize = 60;
    screen.Capture();
    label.color = Color{1, 0, 0, 0.5f};
    screen.Capture();
    screen.Capture();
    EXPECT_EQ(label.RenderCount(), once + 3);
}

TEST(LabelText, ABoundLabelFollowsTheLanguage) {
    const auto table = std::filesystem::temp_directory_path() / ("purrfall-terms-" + std::to_string(::getpid()) + ".json");
    std::ofstream(table) << R"({"languages": ["en", "ko", "ja", "zh-tw", "zh-sc", "es", "pt"],
        "terms": {"Basic_Start": {"en": "Start", "ko": "시작", "ja": "スタート", "zh-tw": "開始", "zh-sc": "开始", "es": "Empezar", "pt": "Começar"}}})";
    HeadlessScreen screen(270, 480);
    Localization& localization = screen.Get().Service<Localization>();
    std::string error;
    ASSERT_TRUE(localization.LoadTable(table.string(), &error)) << error;
    std::filesystem::remove(table);
    screen.LoadCanvas(R"({"name": "startText", "rect": {"size": [600, 200]}, "components": [{"type": "Label", "term": "Basic_Start"}]})");
    screen.Frames();
    EXPECT_EQ(ui::LabelText(screen.Find("startText")), "Start");
    localization.SetLanguage(Language::Japanese);
    screen.Frames();
    EXPECT_EQ(ui::LabelText(screen.Find("startText")), "スタート");
}

}  // namespace
}  // namespace purrfall::test
