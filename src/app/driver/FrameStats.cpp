#include "driver/FrameStats.h"

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string>

namespace purrfall {

namespace {
// Nearest rank: the smallest sample with at least q of the samples at or below it.
double Percentile(const std::vector<double>& sorted, double q) {
    const std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Tenths of a microsecond are as fine as a frame's cost is worth reading.
double Rounded(double value) {
    return std::round(value * 1e4) / 1e4;
}

nlohmann::ordered_json Summary(std::vector<double> samples) {
    nlohmann::ordered_json out;
    if (samples.empty()) {
        out = {{"mean", 0.0}, {"p50", 0.0}, {"p99", 0.0}, {"max", 0.0}};
        return out;
    }
    std::sort(samples.begin(), samples.end());
    const double mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    out["mean"] = Rounded(mean);
    out["p50"] = Rounded(Percentile(samples, 0.50));
    out["p99"] = Rounded(Percentile(samples, 0.99));
    out["max"] = Rounded(samples.back());
    return out;
}

// JSON on one line with a space after each colon and comma, as people read it.
std::string OneLine(const nlohmann::ordered_json& value) {
    if (!value.is_object()) return value.dump();
    std::string out = "{";
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) out += ", ";
        out += nlohmann::json(it.key()).dump() + ": " + OneLine(it.value());
    }
    return out + "}";
}

// The process's peak resident memory: Linux's high-water mark, which a benchmark running several games
// in one process sets back before each (see /proc/self/clear_refs); getrusage's, which never goes back,
// elsewhere.
double PeakRssMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return Rounded(std::stod(line.substr(6)) / 1024.0);  // kilobytes
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Rounded(static_cast<double>(usage.ru_maxrss) / 1024.0);  // Linux reports kilobytes
}
}  // namespace

void FrameStats::Add(double frameMs, const FrameTimings& timings, bool firstSight) {
    frame.push_back(frameMs);
    if (firstSight)
        ++firstSights;
    else
        laterMax = std::max(laterMax, frameMs);
    physics.push_back(timings.physicsMs);
    update.push_back(timings.updateMs);
    if (timings.rendered) render.push_back(timings.renderMs);
}

std::string FrameStats::Line(double wallSeconds) const {
    nlohmann::ordered_json line;
    line["frames"] = frame.size();
    line["wallSeconds"] = Rounded(wallSeconds);
    line["frameMs"] = Summary(frame);
    line["physicsMs"] = Summary(physics);
    line["updateMs"] = Summary(update);
    line["renderMs"] = Summary(render);
    line["screenFirstFrames"] = firstSights;
    line["laterMaxMs"] = Rounded(laterMax);
    line["firstFrameMs"] = frame.empty() ? 0.0 : Rounded(frame.front());
    line["peakRssMB"] = PeakRssMegabytes();
    return OneLine(line);
}

}  // namespace purrfall
