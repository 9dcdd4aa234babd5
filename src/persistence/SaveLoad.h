// What the save-data load does with one key of the save, and says about it once: the stored value when it
// is sound, else the key's first-install value (or, for a count, the nearest valid value), logged and
// written back with the load's other repairs as one unit.
#pragma once

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "storage/IntGrid.h"

namespace purrfall {

class SaveBatch;
class SaveFile;

class SaveLoad {
public:
    SaveLoad(SaveFile& file, SaveBatch& heal) : file(file), heal(heal) {}

    // Damage: the key was missing, of another kind or out of range, and what it takes is written back.
    int damaged = 0;

    // What is written back when the load is done.
    SaveBatch& Heal() { return heal; }
    bool Missing(const std::string& key) const;

    // A key a migration decided: the field already holds the value, which is written back.
    void Decided(const std::string& key) { decided.push_back(key); }
    bool IsDecided(const std::string& key) const {
        return std::find(decided.begin(), decided.end(), key) != decided.end();
    }

    // An int in lowest..highest: below or above it takes the nearest bound when clamp, else firstInstall.
    void Int(const std::string& key, int& field, int firstInstall, int lowest = 0, int highest = INT_MAX,
             bool clamp = true);
    void Bool(const std::string& key, bool& field, bool firstInstall);
    // A percentage 0..100; not a number takes firstInstall.
    void Percent(const std::string& key, float& field, float firstInstall);
    // A grid of another catalogue size: the cells it has fill the fresh grid (a save of a smaller
    // catalogue). A grid wider than the catalogue, or of another number of cats, takes the fresh grid;
    // a cell that is not 0, 1 or 2 becomes 0 (not owned).
    void Grid(const std::string& key, IntGrid& field);
    // An ownership array: a shorter one fills the start of the field, a longer one takes the start values;
    // an element that is not 0, 1 or 2 becomes 0.
    void Array(const std::string& key, std::vector<int>& field);
    // A time text the load does not read into a field but the game needs (the reset time): missing, of
    // another kind or no date, it takes healed.
    void KeepTime(const std::string& key, const std::string& healed);

private:
    // The stored value; nothing (logged, counted) when it is missing or of another kind.
    template <class T>
    std::optional<T> Take(const std::string& key);
    void Healed(const std::string& key, const std::string& what, const std::string& takes);

    SaveFile& file;
    SaveBatch& heal;
    std::vector<std::string> decided;
};

}  // namespace purrfall
