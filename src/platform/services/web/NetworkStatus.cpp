/*
 * Holds a process-wide forced reachability answer in one atomic, so the main thread can set it
 * while a connectivity worker reads it.
 */
#include "services/NetworkStatus.h"

#include <atomic>

namespace purrfall {

namespace {
// -1 not overridden, 0 unreachable, 1 reachable.
std::atomic<int> overrideState{-1};
}  // namespace

std::optional<bool> NetworkStatus::Override() {
    const int state = overrideState.load();
    if (state < 0) return std::nullopt;
    return state == 1;
}

void NetworkStatus::SetOverride(std::optional<bool> reachable) {
    overrideState.store(reachable ? (*reachable ? 1 : 0) : -1);
}

}  // namespace purrfall
