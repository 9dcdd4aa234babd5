/*
 * Judges submitted replays by playing each again in a child process of this same program and
 * holding the JSON line it prints against what was sent along. CheckReplay does one replay:
 * folder, pipe, child, then a row of comparisons where the first to fail gives the refusal.
 * RunReplayVerifier prepares boards, database and signal handlers and hands CheckReplay to the
 * ReplayVerifier as its callback. A verdict marked stopped means the check came to no result and
 * says nothing about the replay. In an Emscripten build both functions return at once without
 * checking.
 */
#include "app/ReplayCheck.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "gameservices/GameServices.h"
#include "gameservices/ReplayVerifier.h"
#include "gameservices/Storage.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace purrfall {

namespace gs = gameservices;

namespace {

// A ruling against the replay itself: not reproduced and not stopped. Where the check could not be
// carried out, CheckReplay sets stopped instead.
gs::ReplayVerdict Refused(std::string why) {
    return {false, false, std::move(why)};
}

// The last line of what the child said on its standard error, for the operator.
std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
    // Trailing line ends are gone by now, so "one\ntwo\r\n" gives "two"; text without a line break
    // comes back whole, and empty text stays empty.
    const std::size_t at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

}  // namespace

// Empty when the link cannot be read; the error code keeps read_symlink from throwing.
std::string RunningProgram() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

#ifdef __EMSCRIPTEN__
gs::ReplayVerdict CheckReplay(const ReplayCheckSettings&, const gs::PendingReplay&,
                              const std::atomic<bool>&) {
    return {false, true, "a page plays no replays of its own"};
}
int RunReplayVerifier(const Options&) {
    return 2;
}
#else

gs::ReplayVerdict CheckReplay(const ReplayCheckSettings& settings, const gs::PendingReplay& replay,
                              const std::atomic<bool>& stop) {
    namespace fs = std::filesystem;
    std::string folderPattern = (fs::temp_directory_path() / "purrfall-check-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so folder may only be taken from the
    // pattern afterwards.
    if (!mkdtemp(folderPattern.data())) return {false, true, "no folder for the check"};
    const fs::path folder = folderPattern;
    // Removes the folder on every return below; the error code matters because a destructor must
    // not throw.
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{folder};
    const std::string replayFile = (folder / "game.pfr").string(), errFile = (folder / "err.txt").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // child opens it.
    std::ofstream(replayFile, std::ios::binary) << replay.replay;

    int out[2];
    // Close-on-exec keeps the child from holding spare copies of the pipe's ends; the copy that
    // dup2 puts on its standard output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return {false, true, "no pipe for the check"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Errors go to a file, not a second pipe, so the child can never block on a pipe that nobody
    // is reading.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> args = {settings.program, "--headless", "--replay", replayFile};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, settings.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end too, read would never report the end of the child's
    // output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {false, true, "the game could not be started for the check"};
    }

    // Read what it says until it ends, the time runs out or the verifier is stopped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(settings.seconds);
    std::string said;
    bool timedOut = false, stopped = false;
    for (;;) {
        if (stop) {
            stopped = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // Waits at most 100 ms, so the stop flag and the deadline are looked at about ten times a
        // second even when the child is silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the child is done
        // A sound answer is one line of a few kilobytes; more is no answer.
        if (said.size() < (1u << 20)) said.append(buffer, std::size_t(n));
    }
    close(out[0]);
    // The kill comes before waitpid, which would otherwise wait for a game that is still playing.
    if (timedOut || stopped) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // These two come before the signal test: the SIGKILL sent above would otherwise be reported as
    // a crash of the game.
    if (stopped) return {false, true, "stopped"};
    if (timedOut) return Refused(fmt::format("the replay took longer than {:g} s to play", settings.seconds));
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    if (WIFSIGNALED(status))
        return Refused(fmt::format("the game stopped on signal {} while playing it", WTERMSIG(status)));
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // PlayReplay returns 2 when LoadReplay turns the file down, and the reason is then the last
    // line on standard error.
    if (exit == 2) return Refused("not a replay this verifier plays: " + LastLine(err.str()));
    // With exceptions off, broken or empty output parses to a discarded value, which is no object
    // and is refused below.
    const nlohmann::json line = nlohmann::json::parse(LastLine(said), nullptr, false);
    if (!line.is_object()) return Refused("the game said nothing it could be held to");
    if (exit != 0 || line.value("verified", false) != true)
        return Refused(line.contains("firstDivergence") ? fmt::format("the game went another way at frame {}",
                                                                      line["firstDivergence"].dump())
                                                        : "the game ended otherwise: " + LastLine(err.str()));
    // The replay has played true by now; what remains is whether it is the game the sender
    // claimed, beginning with the version.
    if (line.value("gameVersion", std::string()) != replay.gameVersion)
        return Refused("a replay of version " + line.value("gameVersion", std::string()) + ", sent as " +
                       replay.gameVersion);
    if (line.value("ended", false) != true) return Refused("the replay stops before its game ends");
    const int mode = line.value("mode", 0);
    // Modes count from 1 and boards from 0: mode 2 must have been sent to boards[1]. A missing
    // mode reads as 0 and is refused.
    if (mode < 1 || mode > int(settings.boards.size()) ||
        settings.boards[std::size_t(mode - 1)].id != replay.board)
        return Refused(fmt::format("a game of mode {}, sent to the board {}", mode, replay.board));
    const std::int64_t value = line.value("boardValue", std::int64_t{-1});
    if (value != replay.score)
        return Refused(fmt::format("the game scores {}, not the {} sent", value, replay.score));
    if (line.value("endCause", 0) != replay.endCause)
        return Refused(fmt::format("the game ends by cause {}, not the {} sent", line.value("endCause", 0),
                                   replay.endCause));
    return {true, false, ""};
}

namespace {
// Set by the signal handler and read by the main loop and Drain; the handler does nothing else,
// since little is allowed inside one.
std::atomic<bool> verifierStop{false};
void OnVerifierSignal(int) {
    verifierStop = true;
}
}  // namespace

// Returns 2 when the boards cannot be read or parsed, 1 when the services cannot be opened, and 0
// after a signal or a single pass.
int RunReplayVerifier(const Options& options) {
    ReplayCheckSettings settings;
    settings.program = RunningProgram();
    settings.seconds = options.verifySeconds;
    gs::ServicesConfig config;
    try {
        if (options.verifyBoards.empty()) {
            config.boards = gs::DefaultBoards();
        } else {
            std::ifstream file(options.verifyBoards);
            if (!file) {
                std::cerr << "purrfall: cannot read the boards " << options.verifyBoards << std::endl;
                return 2;
            }
            std::stringstream text;
            text << file.rdbuf();
            config.boards = gs::ParseBoards(text.str());
        }
    } catch (const std::exception& error) {
        std::cerr << "purrfall: " << error.what() << std::endl;
        return 2;
    }
    settings.boards = config.boards;
    std::unique_ptr<gs::GameServices> services;
    try {
        services = std::make_unique<gs::GameServices>(gs::OpenStorage(options.verifyDatabase, 2), config);
    } catch (const std::exception& error) {
        std::cerr << "purrfall: the services' database: " << error.what() << std::endl;
        return 1;
    }
    // Zeroed and filled to one byte less than its size, so the name stays terminated even if it is
    // cut off.
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    // Host and process id together tell apart verifiers that share one machine or one database.
    const std::string worker = fmt::format("{}:{}", host, getpid());
    // With the default action a signal would end the process at once, leaving the check's folder
    // behind and the child running.
    std::signal(SIGINT, OnVerifierSignal);
    std::signal(SIGTERM, OnVerifierSignal);
    std::cout << nlohmann::json{{"event", "verifier_started"},
                                {"version", PURRFALL_VERSION},
                                {"worker", worker}}
                     .dump()
              << std::endl;
    // A claim outlasts the longest check, so no two verifiers ever play one replay at once.
    const std::int64_t leaseMs = std::int64_t(settings.seconds * 1000) + 60000;
    // The lease in milliseconds is the time limit plus a minute: 30 s gives 90000. The callback
    // holds settings by reference, so settings must outlive the verifier.
    gs::ReplayVerifier verifier(
        *services, PURRFALL_VERSION, worker,
        [&settings](const gs::PendingReplay& replay, const std::atomic<bool>& stop) {
            const auto began = std::chrono::steady_clock::now();
            gs::ReplayVerdict verdict = CheckReplay(settings, replay, stop);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            // A stopped check has no result to log.
            if (!verdict.stopped)
                std::cout << nlohmann::json{{"event", "replay_checked"},
                                            {"id", replay.id},
                                            {"board", replay.board},
                                            {"score", replay.score},
                                            {"reproduced", verdict.reproduced},
                                            {"verdict", verdict.message},
                                            {"bytes", replay.replay.size()},
                                            {"seconds", std::round(seconds * 1000) / 1000}}
                                 .dump()
                          << std::endl;
            return verdict;
        },
        leaseMs);
    while (!verifierStop) {
        // After a pass that settled something the next begins at once; after an empty one the wait
        // is cut into tenths of a second so that a signal is noticed soon.
        const int settled = verifier.Drain(verifierStop);
        if (options.verifyOnce) break;
        // Nothing waits: look again in a second (new games arrive through the database, from any server).
        for (int i = 0; i < 10 && !verifierStop && settled == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

#endif

}  // namespace purrfall
