// purrfall: the game. See the README for the options.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/ReplayCheck.h"
#include "driver/Driver.h"
#include "gameservices/GameServices.h"
#include "services/ServicesSession.h"

// The exit code is 2 for options that do not parse, 1 for an exception caught here, 0 after help
// or version, and otherwise what the chosen run returns. The modes are tried in a fixed order and
// the first that applies ends the program: with both help and version set, help wins.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const purrfall::ParseResult parsed = purrfall::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "purrfall: %s\n%s", parsed.error.c_str(), purrfall::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("Purrfall: drop cats, merge them, keep the box from overflowing.\n%s",
                    purrfall::Usage().c_str());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("purrfall %s\n", PURRFALL_VERSION);
        return 0;
    }
    if (!parsed.options.verifyDatabase.empty()) return purrfall::RunReplayVerifier(parsed.options);
    if (!parsed.options.watch.empty()) {
        try {
            return purrfall::WatchReplay(parsed.options, std::cout, std::cerr);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "purrfall: %s\n", e.what());
            return 1;
        }
    }
#ifndef __EMSCRIPTEN__
    // The player's own games are checked in process, by this game played headless in a child of its own
    // (a replay being played back checks nothing: it only plays).
    if (parsed.options.replay.empty()) {
        // The lambda below copies these settings, because a check can run after this block and its
        // local are gone.
        purrfall::ReplayCheckSettings check;
        check.program = purrfall::RunningProgram();
        check.boards = gameservices::DefaultBoards();
        // Without a program path no check is installed. The last argument is the check's seconds
        // in milliseconds plus a minute: 30 seconds give 90000.
        if (!check.program.empty())
            purrfall::SetEmbeddedReplayCheck(
                PURRFALL_VERSION,
                [check](const gameservices::PendingReplay& replay, const std::atomic<bool>& stop) {
                    return purrfall::CheckReplay(check, replay, stop);
                },
                std::int64_t(check.seconds * 1000) + 60000);
    }
#endif
    // Comes after the check is set up, so a headless run can have it too, and before an App is
    // built.
    if (parsed.options.headless) return purrfall::RunHeadless(parsed.options, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
    try {
        purrfall::App::RunInPage(std::make_unique<purrfall::App>(parsed.options));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "purrfall: %s\n", e.what());
        return 1;
    }
#endif
    try {
        // Built inside the try, so an exception from the constructor is reported as well.
        purrfall::App app(parsed.options);
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "purrfall: %s\n", e.what());
        return 1;
    }
}
