// Watching a game: the leaderboard panel hands the replay of a row here and the app plays it back in the
// game's own view (on the desktop a window of the game of its own, `purrfall --watch FILE`, with pause and
// speed; a headless run keeps the request and the file for the driver). One per engine: ReplayViewer::Of.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"

namespace purrfall {

class ReplayViewer {
public:
    explicit ReplayViewer(Engine&) {}
    static ReplayViewer& Of(Engine& engine) { return engine.Service<ReplayViewer>(); }

    // Plays the replay's bytes back; false when nothing can show it here.
    bool Watch(const std::string& replay) {
        ++requests;
        return show ? show(replay) : false;
    }
    // The app's side: how a replay is shown.
    std::function<bool(const std::string&)> show;
    int requests = 0;
};

}  // namespace purrfall
