// The cost of a headless run's frames, for --stats: per frame the whole frame and its physics, update and
// render phases (milliseconds of wall time), summarised as mean, median, 99th percentile and maximum.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace purrfall {

class FrameStats {
public:
    // One frame: its whole cost and the engine's phase timings of it.
    void Add(double frameMs, const FrameTimings& timings);
    std::size_t Frames() const { return frame.size(); }

    // {"frames": N, "wallSeconds": s, "frameMs": C, "physicsMs": C, "updateMs": C, "renderMs": C,
    //  "peakRssMB": m} on one line, each C {"mean", "p50", "p99", "max"}; renderMs over the drawn frames.
    std::string Line(double wallSeconds) const;

private:
    std::vector<double> frame;
    std::vector<double> physics;
    std::vector<double> update;
    std::vector<double> render;
};

}  // namespace purrfall
