// ReplayVerifier works through the pending replays of one game version: it claims the oldest one nobody
// holds, has it checked (the game's own headless core plays it: the check is given by the caller, since
// the services know nothing of the game), and settles it, ranked or refused. Several verifiers on one
// database share the queue; each replay is checked by one of them at a time.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "gameservices/GameServices.h"

namespace gameservices {

class ReplayVerifier {
public:
    // Plays a replay and says whether it reproduces the claimed score, mode and end cause. It should
    // give up soon after stop is set (answering stopped); any time limit of its own is its business.
    using Check = std::function<ReplayVerdict(const PendingReplay&, const std::atomic<bool>& stop)>;

    // leaseMs: how long a claim holds before another verifier may take the replay (longer than a check
    // may run).
    ReplayVerifier(GameServices& services, std::string gameVersion, std::string worker, Check check,
                   std::int64_t leaseMs);

    // Claims and settles replays until none of its version waits, the storage fails or stop is set;
    // answers how many it settled.
    int Drain(const std::atomic<bool>& stop);

private:
    GameServices& services;
    std::string gameVersion, worker;
    Check check;
    std::int64_t leaseMs;
};

}  // namespace gameservices
