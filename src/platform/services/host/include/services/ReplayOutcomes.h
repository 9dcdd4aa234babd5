// What reaches play from outside the frame's own input: an advert's reward, a purchase. The game notes
// each on the main thread in the frame it applies it (ReplayOutcomes::Of(engine).Note("advertReward",
// 100)); a recording keeps them with their frame, and a replay checks its game applies the same ones in
// the same frames. One per engine. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace purrfall {

struct ReplayOutcome {
    std::uint64_t frame = 0;
    std::string kind;
    std::int64_t value = 0;
    bool operator==(const ReplayOutcome&) const = default;
};

class ReplayOutcomes {
public:
    explicit ReplayOutcomes(Engine& e) : engine(e) {}
    static ReplayOutcomes& Of(Engine& engine) { return engine.Service<ReplayOutcomes>(); }

    void Note(std::string kind, std::int64_t value) {
        noted.push_back({engine.GetTime().frameCount, std::move(kind), value});
    }
    // What was noted since the last call.
    std::vector<ReplayOutcome> Take() { return std::exchange(noted, {}); }

private:
    Engine& engine;
    std::vector<ReplayOutcome> noted;
};

}  // namespace purrfall
