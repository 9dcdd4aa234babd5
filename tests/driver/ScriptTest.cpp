// The script language: what each line turns into, and the precise complaint about a bad one.
#include <gtest/gtest.h>

#include "driver/Script.h"

namespace purrfall {
namespace {

// Uses EXPECT, not ASSERT, so a rejected script is reported together with its text and the test
// still goes on. A caller that indexes the result has to check its size first.
std::vector<ScriptCommand> ParseOk(const std::string& text) {
    std::string error;
    auto commands = Script::Parse(text, error);
    EXPECT_EQ(error, "") << text;
    return commands;
}

TEST(Script, ReadsArgumentsCommentsAndQuotes) {
    // Thirteen lines give eleven commands, since the comment line and the blank one produce none.
    const auto c = ParseOk(
        "# a comment line\n"
        "\n"
        "frames 3   # trailing comment\n"
        "clock \"2026-03-01 08:00:00\"\n"
        "expect objects.title.text == \"a # b\"\n"
        "waituntil balls.length >= 2 timeout 4.5\n"
        "waituntil controller.list == [1, 2]\n"
        "call PlayModeButton 2\n"
        "call SoundManager.SetVolume 0.5\n"
        "call Shop.Open \"12\"\n"
        "savefile set Name string \"Tom Cat\"\n"
        "tap 10.5 20\n"
        "wheel 30 40 -0.5\n");
    // ASSERT stops the test here on a wrong count, which keeps the indexing below within the
    // vector.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, CommandKind::Frames);
    EXPECT_EQ(c[0].frames, 3u);
    EXPECT_EQ(c[0].line, 3);
    // The stored text has lost the trailing comment and the spaces before it.
    EXPECT_EQ(c[0].text, "frames 3");
    EXPECT_EQ(c[1].name, "2026-03-01 08:00:00");
    EXPECT_EQ(c[2].condition.value, "a # b");  // a # inside quotes is text, not a comment
    EXPECT_EQ(c[3].condition.op, CompareOp::GreaterEqual);
    EXPECT_EQ(c[3].condition.value, 2);
    EXPECT_DOUBLE_EQ(c[3].seconds, 4.5);
    EXPECT_DOUBLE_EQ(c[4].seconds, Script::DEFAULT_WAITUNTIL_TIMEOUT);
    EXPECT_EQ(c[4].condition.value, nlohmann::json::parse("[1,2]"));
    // With no dot in the name there is no class part, so className stays empty and the whole word
    // is the method.
    EXPECT_EQ(c[5].className, "");
    EXPECT_EQ(c[5].arg, MethodArg(2));
    EXPECT_EQ(c[6].className, "SoundManager");
    // The way a number is written picks its type: 2 above becomes an int argument, 0.5 a float.
    EXPECT_EQ(c[6].arg, MethodArg(0.5f));
    EXPECT_EQ(c[7].arg, MethodArg(std::string("12")));  // quoted: text, even when it looks like a number
    EXPECT_EQ(c[8].value, "Tom Cat");
    EXPECT_FLOAT_EQ(c[9].x, 10.5f);
    EXPECT_EQ(c[10].kind, CommandKind::Wheel);
    EXPECT_FLOAT_EQ(c[10].y, 40.0f);
    EXPECT_FLOAT_EQ(c[10].wheel, -0.5f);
}

TEST(Script, BadLinesAreNamedWithTheirProblem) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"frames 1\njump 3", "line 2: unknown command 'jump'"},
        {"frames -1", "line 1: frames needs a whole number"},
        {"frames", "line 1: usage: frames N"},
        {"wait soon", "line 1: seconds must be a number, not 'soon'"},
        {"press 10", "line 1: usage: press X Y"},
        {"wheel 10 20", "line 1: usage: wheel X Y NOTCHES"},
        {"key escape", "line 1: unknown key 'escape'"},
        {"expect coins === 3", "line 1: unknown comparison '==='"},
        {"expect objects.title.text == Hello", "line 1: 'Hello' is not a JSON value"},
        {"expect frame ==", "line 1: usage: expect PATH OP VALUE"},
        {"waituntil frame > 3 timeout -1", "line 1: seconds must not be negative"},
        {"clock \"2026-02-30 10:00:00\"", "line 1: clock needs"},
        {"clock 2026-01-01", "line 1: clock needs"},
        {"tap 1 2 \"open", "line 1: a quote is not closed"},
        {"app sleep", "line 1: app takes background, foreground or quit"},
        {"network maybe", "line 1: network takes on or off"},
        {"savefile set CoinNumber int lots", "line 1: 'lots' is not an int"},
        {"savefile set Flag bool yes", "line 1: a bool is true or false"},
        {"savefile set X double 1", "line 1: unknown kind 'double'"},
        {"savefile wipe", "line 1: savefile takes set, delete or garbage"},
        {"call .Play", "line 1: call needs METHOD or Class.METHOD"},
        {"place 12 0 0", "line 1: place needs a level 1..11"},
        {"place 3 0", "line 1: usage: place LEVEL WORLD_X WORLD_Y"},
        {"stop\nframes 1\nstart", "line 2: the app is stopped here"},
        {"stop\nstop", "line 2: the app is stopped here"},
        {"start", "line 1: start without a stop"},
        {"stop\nrestart", "line 2: the app is stopped here"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto commands = Script::Parse(c.script, error);
        // One bad line discards the whole script: "frames 1" is valid in the first case, yet no
        // command comes back.
        EXPECT_TRUE(commands.empty()) << c.script;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << "\n  gave: " << error;
    }
}

TEST(Script, TheStoppedAppStillTakesFilesClockAndNetwork) {
    // Four commands are accepted between stop and start; frames parses again only because start
    // comes before it.
    const auto c = ParseOk(
        "stop\nsavefile garbage\nsavefile delete CoinNumber\nclock \"2026-01-01 00:00:00\"\nnetwork "
        "off\nstart\n"
        "frames 1\n");
    EXPECT_EQ(c.size(), 7u);
}

TEST(Condition, ComparesPathsIntoTheState) {
    // The alpha is 0.3 stored as a float and widened to double, which an exact comparison with 0.3
    // would miss.
    const nlohmann::json state = nlohmann::json::parse(R"({
        "frame": 12, "timeScale": 1.25, "alpha": 0.30000001192092896,
        "balls": [{"level": 3}, {"level": 5}],
        "objects": {"title": {"text": "Purrfall cats", "active": true}},
        "log": ["loaded", "ERROR missing picture"]
    })");
    struct Case {
        const char* path;
        const char* op;
        const char* value;
        bool holds;
    };
    // A numeric step in a path indexes an array, and a final length counts array elements or
    // characters: "Purrfall cats" gives 13. What contains looks for depends on the left side: a
    // substring in text, a key in an object, an equal element in an array. That is why "ERROR" is
    // not found in the log although one entry begins with it.
    const Case cases[] = {
        {"frame", "==", "12", true},
        {"frame", "==", "12.0", true},
        {"alpha", "==", "0.3", true},  // floats in the state compare within a tolerance
        {"timeScale", "!=", "1", true},
        {"frame", "<", "12", false},
        {"frame", "<=", "12", true},
        {"frame", ">", "11.5", true},
        {"frame", ">=", "13", false},
        {"balls.length", "==", "2", true},
        {"balls.1.level", "==", "5", true},
        {"balls.2.level", "==", "5", false},  // out of range: no value
        {"balls.2.level", "!=", "5", false},  // no value never holds, whatever the comparison
        {"objects.title.active", "==", "true", true},
        {"objects.title.text", "contains", "\"cats\"", true},
        {"objects.title.text.length", "==", "13", true},
        {"objects", "contains", "\"title\"", true},
        {"log", "contains", "\"loaded\"", true},
        {"log", "contains", "\"ERROR\"", false},  // an array holds whole elements
        {"objects.title.text", ">", "3", false},  // ordering is for numbers only
        {"objects.missing.text", "==", "null", false},
    };
    for (const Case& c : cases) {
        // The result of ParseOp is dereferenced directly, so the table may hold only operators it
        // knows.
        Condition condition{c.path, *Condition::ParseOp(c.op), nlohmann::json::parse(c.value)};
        EXPECT_EQ(condition.Holds(state), c.holds) << c.path << " " << c.op << " " << c.value;
    }
    // The state has two balls, so index 7 leads nowhere; the description must say so in words
    // instead of printing a JSON null.
    const Condition missing{"balls.7.level", CompareOp::Equal, 1};
    EXPECT_EQ(missing.DescribeActual(state), "(no value)");
    EXPECT_EQ(missing.Describe(), "balls.7.level == 1");
}

}  // namespace
}  // namespace purrfall
