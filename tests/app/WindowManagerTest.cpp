// The game's window under a real window manager (openbox, on a virtual X server): it comes back where it
// was left, launch after launch, with a frame around it; its class is the one the desktop entry names; and
// Alt+F4 ends the game with its settings saved. Needs Xvfb, openbox, xdotool and xprop (scripts/test
// installs them); without them the test is skipped, except under CI, where that is a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace purrfall {
namespace {

namespace fs = std::filesystem;

std::string Sh(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int s = pclose(pipe);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

bool HasCommand(const std::string& name) {
    int status = -1;
    Sh("command -v " + name, &status);
    return status == 0;
}

// A child process with extra environment; killed (if still running) and reaped at the end.
class Child {
public:
    // errors: a file standard error goes to (empty: kept as it is); unset: variables taken away first.
    Child(const std::vector<std::string>& args, const std::vector<std::string>& environment, int keepFd = -1,
          const std::string& errors = "", const std::vector<std::string>& unset = {}) {
        pid = fork();
        if (pid == 0) {
            for (const std::string& u : unset) unsetenv(u.c_str());
            for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
            if (!errors.empty()) {
                const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) dup2(fd, 2);
            }
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd) close(fd);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // Waits for the end; its exit status (-1 when killed by a signal).
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid = -1;
};

// Polls a command until its output matches, for at most a minute; the last output.
std::string WaitFor(const std::string& command, const std::regex& pattern) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::string out;
    while (std::chrono::steady_clock::now() < end) {
        out = Sh(command);
        if (std::regex_search(out, pattern)) return out;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return out;
}

std::string DesktopEntryValue(const std::string& key) {
    std::ifstream in(fs::path(PURRFALL_ASSET_DIR) / "meta/io.github.purrfall.Purrfall.desktop");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

struct Launch {
    int exitCode = -1;
    std::string errors;  // what the game printed on standard error
    int clientX = 0, clientY = 0;
    std::string windowClass;
    int storedX = 0, storedY = 0;
};

class WindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (!HasCommand(tool)) {
                if (std::getenv("CI"))
                    FAIL() << tool << " is missing: scripts/install-deps --test installs it";
                GTEST_SKIP() << tool << " is not installed";
            }
        // Xvfb writes its display number to the pipe once it takes connections.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xserver = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1366x768x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = "DISPLAY=:" + number;
        windowManager =
            std::make_unique<Child>(std::vector<std::string>{"openbox"}, std::vector<std::string>{display});
        const std::string check =
            WaitFor(Env() + "xprop -root _NET_SUPPORTING_WM_CHECK", std::regex("window id"));
        ASSERT_NE(check.find("window id"), std::string::npos) << "openbox did not start";
        std::string pattern = (fs::temp_directory_path() / "purrfall-wm-XXXXXX").string();
        data = mkdtemp(pattern.data());
    }
    void TearDown() override {
        windowManager.reset();
        xserver.reset();
        std::error_code ignored;
        if (!data.empty()) fs::remove_all(data, ignored);
    }
    std::string Env() const { return display + " "; }

    // Starts the game, waits for its framed window, closes it with Alt+F4 as a player does.
    Launch LaunchAndClose() {
        Launch launch;
        // The sound as a player's machine has it (here: no sound card at all).
        const std::string errors = (data / "stderr.txt").string();
        Child game({PURRFALL_BINARY, "--data-dir", data.string()}, {display}, -1, errors,
                   {"ALSOFT_DRIVERS", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "ALSOFT_LOGLEVEL"});
        const std::string pid = std::to_string(game.pid);
        const std::string window =
            WaitFor(Env() + "xdotool search --onlyvisible --pid " + pid, std::regex("[0-9]+"));
        const std::string id = window.substr(0, window.find('\n'));
        // Framed by the window manager, and the game past its first frames.
        WaitFor(Env() + "xprop -id " + id + " _NET_FRAME_EXTENTS", std::regex("= [0-9]"));
        WaitFor(Env() + "xprop -id " + id + " _NET_WM_STATE WM_STATE", std::regex("Normal"));
        const std::string geometry = Sh(Env() + "xdotool getwindowgeometry --shell " + id);
        std::smatch m;
        if (std::regex_search(geometry, m, std::regex("X=(-?[0-9]+)\\s+Y=(-?[0-9]+)")))
            launch.clientX = std::stoi(m[1]), launch.clientY = std::stoi(m[2]);
        const std::string wmClass = Sh(Env() + "xprop -id " + id + " WM_CLASS");
        if (std::regex_search(wmClass, m, std::regex("= \"([^\"]*)\", \"([^\"]*)\"")))
            launch.windowClass = m[2];
        Sh(Env() + "xdotool windowactivate --sync " + id + " key --clearmodifiers alt+F4");
        launch.exitCode = game.Wait();
        std::ifstream printed(errors);
        launch.errors.assign(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
        std::ifstream settings(data / "Settings.json");
        const nlohmann::json stored = nlohmann::json::parse(settings, nullptr, false);
        if (stored.is_object() && stored.contains("WindowY")) {
            launch.storedX = stored["WindowX"]["value"];
            launch.storedY = stored["WindowY"]["value"];
        }
        return launch;
    }

    std::unique_ptr<Child> xserver, windowManager;
    std::string display;
    fs::path data;
};

TEST_F(WindowManager, TheWindowComesBackWhereItWasLeftAndAltF4EndsTheGameWithItsPlaceSaved) {
    const Launch first = LaunchAndClose();
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // A machine without a sound card: the game's own line about it at most, none of ALSA's or OpenAL's.
    EXPECT_EQ(first.errors.find("ALSA lib"), std::string::npos) << first.errors;
    EXPECT_EQ(first.errors.find("AL lib"), std::string::npos) << first.errors;
    EXPECT_EQ(first.windowClass, DesktopEntryValue("StartupWMClass"));
    for (int launch = 2; launch <= 4; ++launch) {
        const Launch next = LaunchAndClose();
        ASSERT_EQ(next.exitCode, 0) << "launch " << launch;
        EXPECT_EQ(next.clientX, first.clientX) << "launch " << launch;
        EXPECT_EQ(next.clientY, first.clientY) << "launch " << launch;
        EXPECT_EQ(next.storedX, first.storedX) << "launch " << launch;
        EXPECT_EQ(next.storedY, first.storedY) << "launch " << launch;
    }
}

}  // namespace
}  // namespace purrfall
