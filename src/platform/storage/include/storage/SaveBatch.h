// Changes to several keys of the save file collected to be written as one unit: SaveFile::WriteBatch
// replaces the file once with all of them, or, when it fails, with none. A key set twice keeps the later
// value. Kinds as for the single writes: int, bool, float, string, int array, int grid.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "storage/IntGrid.h"

namespace purrfall {

class SaveBatch {
public:
    using Value = std::variant<int, bool, float, std::string, std::vector<int>, IntGrid>;
    struct Change {
        std::string key;
        Value value;
    };

    SaveBatch& WriteInt(std::string_view key, int value) { return Add(key, value); }
    SaveBatch& WriteBool(std::string_view key, bool value) { return Add(key, value); }
    SaveBatch& WriteFloat(std::string_view key, float value) { return Add(key, value); }
    SaveBatch& WriteString(std::string_view key, std::string value) { return Add(key, std::move(value)); }
    SaveBatch& WriteIntArray(std::string_view key, std::vector<int> value) {
        return Add(key, std::move(value));
    }
    SaveBatch& WriteIntGrid(std::string_view key, IntGrid value) { return Add(key, std::move(value)); }

    // In the order written.
    const std::vector<Change>& Changes() const { return changes; }
    bool Empty() const { return changes.empty(); }
    std::size_t Size() const { return changes.size(); }
    // The keys as one line for logs: "CoinNumber, ItemNumbers".
    std::string Keys() const;
    void Clear() { changes.clear(); }

private:
    SaveBatch& Add(std::string_view key, Value value) {
        changes.push_back({std::string(key), std::move(value)});
        return *this;
    }

    std::vector<Change> changes;
};

}  // namespace purrfall
