// Runs headless scripts in this process, the way `purrfall --headless --script FILE` runs them: the same
// command line parser, the same entry point, the real app. Standard output and standard error are captured
// from the process's own descriptors, so the game's log lines are there as the binary would print them.
//
// Each test gets its own temporary folder (removed afterwards) and, unless the options name one, its own
// data folder inside it, shared by the test's runs. Each run's data folder gets a "config.json" that switches
// the first-run advert consent question off, unless the test wrote its own (assets/config/README.md).
//
// A test folder uses it with, in its CMakeLists.txt after purrfall_test(test_x purrfall_app):
//   target_sources(test_x PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/DriverFixture.cpp)
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/Driver.h"

namespace purrfall::test {

struct ScriptRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class DriverFixture : public ::testing::Test {
protected:
    DriverFixture();
    ~DriverFixture() override;

    // Writes text to a script file and runs it with --headless --script FILE and the extra options.
    // onStart runs after each start of the app, before its first frame.
    ScriptRun RunScript(const std::string& text, const std::vector<std::string>& options = {},
                        AppStartHook onStart = {});
    // Runs a command line as main does (without the program name); --data-dir is added unless given.
    ScriptRun RunCommandLine(std::vector<std::string> args, AppStartHook onStart = {});

    // A path inside this test's temporary folder.
    std::string TempPath(const std::string& name) const;
    std::string DataDir() const { return TempPath("data"); }

private:
    std::filesystem::path folder;
};

}  // namespace purrfall::test
