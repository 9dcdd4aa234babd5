// The command line of purrfall. Parsing never exits: it returns the options or the one-line error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace purrfall {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;      // empty: the per-user data folder
    std::string servicesUrl;  // a purrfall-services server; empty: the configuration's (embedded if none)
    std::optional<std::uint64_t> seed;
    std::optional<std::uint64_t> frames;  // headless: end after this many frames
    std::string script;                   // headless: the script to play
    std::string lang;                     // device language override ("ja", "ko", ...)
    int screenWidth = 1080;               // headless screen in pixels
    int screenHeight = 1920;
    std::string clock;  // device clock at start, "yyyy-MM-dd HH:mm:ss"
    bool stats = false;
    bool renderEveryFrame = false;
    std::string record;     // the run as a replay, written at quit
    std::string replay;     // headless: play this replay back and check it
    std::string crashTest;  // headless: die this way after the run ("segv", "abort", "fpe", "exception")
    // --verify-replays DATABASE: a verifier of the services' pending replays (no game is shown).
    std::string verifyDatabase;
    std::string verifyBoards;     // --boards FILE: the server's board list (default: the game's own)
    double verifySeconds = 300;   // --verify-seconds S: the most one replay may take
    bool verifyOnce = false;      // --verify-once: check what waits now, then end
    std::string watch;            // --watch FILE: play a replay back to watch it (pause, speed)
    double watchSpeed = 1;        // --watch-speed S: the speed a watch starts at
    std::string watchScreenshot;  // --watch-screenshot PNG: headless, the last frame of --frames N
    bool playback = false;        // not an option: the run is a replay being played back (records nothing)
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace purrfall
