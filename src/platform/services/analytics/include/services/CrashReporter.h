// The crash reporter: when the game dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL) or of
// an exception nobody caught, it writes a report into the data folder's "crashes" folder - the time, the
// version, the signal or the exception's text, a backtrace with the functions' names, and the custom keys
// (such as "ad_response_id") - and the process then dies as the signal would have killed it. The next launch
// collects the reports it has not seen yet.
//
// The report is written with what is safe inside a signal handler only: the file and its name are prepared
// at Install, the keys live in fixed buffers, and nothing allocates. Install once per process, on the main
// thread; SetKey is for the main thread too.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace purrfall {

class CrashReporter {
public:
    static constexpr int MAX_KEYS = 16;
    static constexpr int MAX_KEY_LENGTH = 63;
    static constexpr int MAX_VALUE_LENGTH = 255;
    static constexpr const char* FOLDER = "crashes";

    // Arms the handlers for the fatal signals and std::terminate; reports go to dataFolder/crashes.
    static void Install(const std::filesystem::path& dataFolder, std::string_view version);
    static bool Installed();
    // A custom key of the next report (longer keys and values are cut; beyond MAX_KEYS new keys are dropped).
    static void SetKey(std::string_view key, std::string_view value);
    static std::string Key(std::string_view key);

    struct Report {
        std::filesystem::path file;
        std::string text;
        // The first line naming what killed the game ("signal SIGSEGV", "exception: ...").
        std::string cause;
    };
    // The reports of earlier runs not collected before, oldest first. Each is marked as collected (renamed
    // to .reported) so the next launch does not collect it again.
    static std::vector<Report> CollectPending(const std::filesystem::path& dataFolder);

    // Dies on purpose, for the tests of the reporter: "segv", "abort", "fpe" or "exception".
    [[noreturn]] static void CrashForTest(std::string_view how);
};

}  // namespace purrfall
