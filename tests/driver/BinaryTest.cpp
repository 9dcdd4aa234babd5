// The built game binary, run headless as a separate process the way scripts, CI and benchmarks run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverFixture.h"

namespace purrfall::test {
namespace {

// The exit code stays at -1 when the process could not be started or did not exit by itself, so
// neither case can pass for a real status of 0, 1 or 2.
struct Process {
    int exitCode = -1;
    std::string out;  // standard output; standard error is left to the test log
};

Process RunBinary(const std::string& arguments) {
    Process p;
    // Single quotes keep a binary path with spaces in one piece. The two audio variables are set
    // for this command alone, so the run needs no sound device.
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '") + PURRFALL_BINARY +
                                "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return p;
    std::array<char, 4096> buffer;
    // Reading goes on to the end of the output before pclose waits for the process, because a
    // child with more to write than the pipe holds would otherwise block. Only the n bytes just
    // read are appended, since the buffer has no terminator.
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        p.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code itself, so it has to be unpacked first. A
    // process ended by a signal has no exit code and gives -1.
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return p;
}

using Binary = DriverFixture;

TEST_F(Binary, RunsFramesHeadlessAndReportsItsStats) {
    const Process p = RunBinary("--headless --frames 600 --stats --data-dir '" + DataDir() + "'");
    EXPECT_EQ(p.exitCode, 0);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // nothing is printed before the stats.
    EXPECT_EQ(p.out.rfind("{\"frames\": 600, ", 0), 0u) << p.out;
}

// A script that waits, taps, dumps, screenshots and checks, on the scene the game starts with.
TEST_F(Binary, PlaysAScriptOnTheGame) {
    const std::string script = TempPath("demo.txt");
    std::FILE* f = std::fopen(script.c_str(), "w");
    // Frame 44 is 30 frames for 0.5 s, 2 for the tap (one down, one up) and 12 for 0.2 s.
    std::fprintf(f,
                 "wait 0.5\ntap 270 480\nwait 0.2\ndump %s\nscreenshot %s\nexpect frame == 44\n"
                 "expect objects.length > 0\n",
                 TempPath("state.json").c_str(), TempPath("shot.png").c_str());
    // Closing flushes the text to disk, which must happen before the other process opens the
    // script.
    std::fclose(f);
    const Process p = RunBinary("--headless --script '" + script + "' --size 540x960 --stats --data-dir '" +
                                DataDir() + "'");
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_NE(p.out.find("{\"frames\": "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(TempPath("shot.png")));
    std::ifstream state(TempPath("state.json"));
    EXPECT_EQ(nlohmann::json::parse(state)["frame"], 44);
}

TEST_F(Binary, ExitStatusTellsPassFailAndMalformed) {
    struct Case {
        const char* script;
        int exitCode;
    };
    // At 60 frames a second, 0.5 s ends on frame 30: the first expectation holds, the second is
    // false, and the third has no value to compare with and so cannot be read as a command.
    const Case cases[] = {
        {"wait 0.5\nexpect frame == 30\n", 0},
        {"wait 0.5\nexpect frame == 31\n", 1},
        {"wait 0.5\nexpect frame == \n", 2},
    };
    for (const Case& c : cases) {
        const std::string script = TempPath("binary.txt");
        std::FILE* f = std::fopen(script.c_str(), "w");
        std::fputs(c.script, f);
        std::fclose(f);
        EXPECT_EQ(RunBinary("--headless --script '" + script + "' --data-dir '" + DataDir() + "'").exitCode,
                  c.exitCode)
            << c.script;
    }
    // A bad option gives the same status as a malformed script.
    EXPECT_EQ(RunBinary("--headless --size 10x").exitCode, 2);
}

}  // namespace
}  // namespace purrfall::test
