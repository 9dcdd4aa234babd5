// The checks of submitted games. A submitted replay is untrusted input: the game's own headless core plays
// it in a child process of its own (`purrfall --headless --replay FILE`), so a replay that crashes the game
// or runs forever costs one child, killed at the time limit, and never the verifier. The replay reproduces
// its score when it plays to the end with every state check the same, the game ended, its mode is the
// mode of the board the score was sent to, and the board's value (points, or the timed mode's
// milliseconds) and the end cause are the claimed ones.
//
// Two users: the embedded services (a thread of the game checks the player's own games) and
// `purrfall --verify-replays DATABASE`, a worker beside the servers that checks the pending replays of its
// own version from the services' database until stopped (several may run on one database).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "gameservices/ServiceTypes.h"

namespace purrfall {

struct Options;

struct ReplayCheckSettings {
    std::string program;                            // the game's executable (the running one)
    std::vector<gameservices::BoardConfig> boards;  // one per mode, in mode order (normal, speed, min, score)
    double seconds = 300;                           // the most one replay may take
};

// Plays the replay in a child process and says whether it reproduces the submitted score.
gameservices::ReplayVerdict CheckReplay(const ReplayCheckSettings& settings,
                                        const gameservices::PendingReplay& replay,
                                        const std::atomic<bool>& stop);

// The running executable (/proc/self/exe).
std::string RunningProgram();

// --verify-replays: the worker's loop; returns the exit status.
int RunReplayVerifier(const Options& options);

}  // namespace purrfall
