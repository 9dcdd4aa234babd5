/*
 * Works through the pending replays of one game version: claims one, runs the supplied check on it
 * and reports the verdict, until none is left, a claim fails or a stop is asked for.
 */
#include "gameservices/ReplayVerifier.h"

namespace gameservices {

ReplayVerifier::ReplayVerifier(GameServices& s, std::string version, std::string name, Check c,
                               std::int64_t lease)
    : services(s),
      gameVersion(std::move(version)),
      worker(std::move(name)),
      check(std::move(c)),
      leaseMs(lease) {}

int ReplayVerifier::Drain(const std::atomic<bool>& stop) {
    int settled = 0;
    while (!stop) {
        Result<std::optional<PendingReplay>> claim = services.ClaimReplay(gameVersion, worker, leaseMs);
        if (!claim.IsOk() || !claim.value) break;
        const PendingReplay& replay = *claim.value;
        ReplayVerdict verdict;
        try {
            verdict = check(replay, stop);
        } catch (const std::exception& error) {
            // A check that throws counts as a refusal, not as a stop, so the loop goes on.
            verdict = {false, false, std::string("the check failed: ") + error.what()};
        }
        if (verdict.stopped) {
            // Gives the unfinished claim back without waiting for its lease to end.
            services.ReleaseReplay(replay.id, worker);
            break;
        }
        if (services.FinishReplay(replay.id, worker, verdict).IsOk()) ++settled;
    }
    return settled;
}

}  // namespace gameservices
