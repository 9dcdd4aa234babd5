// How far two pictures of the same size differ: the share of pixels whose largest channel difference
// passes a threshold, and the mean difference over all channels.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ui/Picture.h"

namespace purrfall::test {

struct PixelDifference {
    double mean = 0;       // levels, over every colour channel
    double shareOver = 0;  // of pixels, differing by more than the threshold in some channel
    int largest = 0;
    std::string Describe() const {
        std::ostringstream out;
        out << "mean " << mean << " levels, " << shareOver * 100
            << " % of pixels over the threshold, largest " << largest;
        return out.str();
    }
};

inline PixelDifference Compare(const Picture& a, const Picture& b, int threshold) {
    PixelDifference d;
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) {
        d.mean = d.shareOver = 1e9;
        return d;
    }
    long long sum = 0, over = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int most = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            sum += diff;
            most = std::max(most, diff);
        }
        over += most > threshold;
        d.largest = std::max(d.largest, most);
    }
    const double pixels = double(a.rgba.size() / 4);
    d.mean = double(sum) / (pixels * 3);
    d.shareOver = double(over) / pixels;
    return d;
}

}  // namespace purrfall::test
