// The run's own recording, for a score to go out with the game behind it. The app records every run (what
// it started from, each frame's time step and input, the outcomes from outside play); the game asks for
// the replay at the end of a counted game and gets its bytes at the end of that frame, once the frame's
// outcomes and its state are in. A run that keeps no recording (a replay being played back) answers "".
// One per engine: GameRecording::Of(engine). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace purrfall {

class GameRecording {
public:
    explicit GameRecording(Engine&) {}
    static GameRecording& Of(Engine& engine) { return engine.Service<GameRecording>(); }

    // The replay of the run so far, handed to done at the end of this frame.
    void RequestReplay(std::function<void(const std::string&)> done) { waiting.push_back(std::move(done)); }

    // The app's side: whether the game waits for a replay, and its bytes when it does.
    bool Requested() const { return !waiting.empty(); }
    void Deliver(const std::string& replay) {
        for (auto& done : std::exchange(waiting, {}))
            if (done) done(replay);
    }
    // The version of the game that records (what a verifier must be built from).
    std::string gameVersion;

private:
    std::vector<std::function<void(const std::string&)>> waiting;
};

}  // namespace purrfall
