// What the connectivity check reports when a test decides the outcome instead of the network: the
// headless driver's `network on` / `network off`. Without an override (the default) the check asks the
// network itself. Device-wide, like the clock: it outlasts an app restart in the same process. Safe to read
// from any thread (the check may run on a worker).
#pragma once

#include <optional>

namespace purrfall {

class NetworkStatus {
public:
    // true: every check succeeds; false: every check fails; nothing: really check.
    static std::optional<bool> Override();
    static void SetOverride(std::optional<bool> reachable);
};

}  // namespace purrfall
