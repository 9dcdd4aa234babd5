// The cost of a headless run's frames, for --stats: per frame the whole frame and its physics, update and
// render phases (milliseconds of wall time), summarised as mean, median, 99th percentile and maximum, and
// the worst frame that was not a screen's first (one that showed pictures never drawn before).
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace purrfall {

class FrameStats {
public:
    // One frame: its whole cost and the engine's phase timings of it; firstSight: it showed pictures never
    // drawn before (a screen's first frame).
    void Add(double frameMs, const FrameTimings& timings, bool firstSight = false);
    std::size_t Frames() const { return frame.size(); }

    // {"frames": N, "wallSeconds": s, "frameMs": C, "physicsMs": C, "updateMs": C, "renderMs": C,
    //  "screenFirstFrames": n, "laterMaxMs": w, "firstFrameMs": f, "peakRssMB": m} on one line, each C
    //  {"mean", "p50", "p99", "max"}; renderMs over the drawn frames; laterMaxMs the worst frame that was no
    //  screen's first.
    std::string Line(double wallSeconds) const;

private:
    std::vector<double> frame;
    std::vector<double> physics;
    std::vector<double> update;
    std::vector<double> render;
    std::size_t firstSights = 0;
    double laterMax = 0;
};

}  // namespace purrfall
