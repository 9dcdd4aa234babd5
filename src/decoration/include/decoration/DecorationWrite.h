// One decoration change as it goes to the save file: the keys it touches with their new values. A
// purchase carries the coins with the ownership it buys, so both reach the disk together or neither does.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "storage/IntGrid.h"

namespace purrfall {

class Engine;

struct DecorationWrite {
    std::optional<int> coinNumber;                        // "CoinNumber"
    std::array<std::optional<IntGrid>, 4> catAccData;     // "CatAcc1Data" .. "CatAcc4Data"
    std::optional<int> backgroundPickNumber;              // "BackgroundPickNumber"
    std::optional<std::vector<int>> backgroundColorData;  // "BackgroundColorData"
    std::optional<std::vector<int>> backgroundData;       // "BackgroundData"
};

// Writes the keys of one decoration change as one unit; false, with the full-storage notice, when the
// storage refuses it.
bool WriteDecoration(Engine& engine, const DecorationWrite& change);

}  // namespace purrfall
