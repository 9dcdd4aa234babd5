/*
 * Loads one save key at a time into a field its caller owns. Int, Bool, Percent, Grid and Array
 * first skip a key that a migration decided, then read through Take and check what came back. A
 * value they had to replace goes both into the field and into the shared heal batch, which this
 * code fills but does not write out. Healed is the one place that counts and logs damage, and Take
 * calls it for missing or unreadable keys, so callers report only values that were read but are
 * unsound.
 */
#include "SaveLoad.h"

#include <cmath>
#include <type_traits>

#include "engine/Log.h"
#include "services/DeviceClock.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"

namespace purrfall {

bool SaveLoad::Missing(const std::string& key) const {
    return !file.KeyExists(key);
}

// An empty result has already been counted and logged here, so a caller must not call Healed again
// for it. T has to be one of the types tested below.
template <class T>
std::optional<T> SaveLoad::Take(const std::string& key) {
    try {
        if (!file.KeyExists(key)) {
            Healed(key, "missing", "its first-install value");
            return std::nullopt;
        }
        if constexpr (std::is_same_v<T, int>) return file.ReadInt(key);
        if constexpr (std::is_same_v<T, bool>) return file.ReadBool(key);
        if constexpr (std::is_same_v<T, float>) return file.ReadFloat(key);
        if constexpr (std::is_same_v<T, std::string>) return file.ReadString(key);
        if constexpr (std::is_same_v<T, std::vector<int>>) return file.ReadIntArray(key);
        if constexpr (std::is_same_v<T, IntGrid>) return file.ReadIntGrid(key);
    } catch (const SaveFileError& e) {
        Healed(key, e.what(), "its first-install value");
    }
    return std::nullopt;
}

void SaveLoad::Healed(const std::string& key, const std::string& what, const std::string& takes) {
    ++damaged;
    Log::Error("The save's \"" + key + "\" was " + what + "; it takes " + takes);
}

void SaveLoad::Int(const std::string& key, int& field, int firstInstall, int lowest, int highest,
                   bool clamp) {
    // A migration has already set the field; reading on would overwrite it with the stored value
    // or the first-install one.
    if (IsDecided(key)) return;
    std::optional<int> stored = Take<int>(key);
    if (!stored) {
        field = firstInstall;
        heal.WriteInt(key, field);
        return;
    }
    field = *stored;
    if (field >= lowest && field <= highest) return;
    // With bounds 0..10 and firstInstall 5, a stored 14 becomes 10 when clamp is set and 5 when it
    // is not.
    const int fixed = clamp ? std::clamp(field, lowest, highest) : firstInstall;
    // Reported before the field changes, so that the log shows the rejected value.
    Healed(key, std::to_string(field) + " is out of range", std::to_string(fixed));
    field = fixed;
    heal.WriteInt(key, field);
}

void SaveLoad::Bool(const std::string& key, bool& field, bool firstInstall) {
    if (IsDecided(key)) return;
    std::optional<bool> stored = Take<bool>(key);
    field = stored.value_or(firstInstall);
    if (!stored) heal.WriteBool(key, field);
}

void SaveLoad::Percent(const std::string& key, float& field, float firstInstall) {
    if (IsDecided(key)) return;
    std::optional<float> stored = Take<float>(key);
    if (!stored) {
        field = firstInstall;
        heal.WriteFloat(key, field);
        return;
    }
    field = *stored;
    // NaN fails both comparisons and so goes on to the repair below.
    if (field >= 0.0f && field <= 100.0f) return;
    // NaN is tested first because std::clamp would hand it back unchanged; 140 becomes 100.
    const float fixed = std::isnan(field) ? firstInstall : std::clamp(field, 0.0f, 100.0f);
    Healed(key, std::to_string(field) + " is out of range", std::to_string(fixed));
    field = fixed;
    heal.WriteFloat(key, field);
}

void SaveLoad::Grid(const std::string& key, IntGrid& field) {
    if (IsDecided(key)) return;
    // The field's size on entry is the expected size, so the caller must size it before the call.
    const IntGrid fresh(field.Rows(), field.Columns());
    std::optional<IntGrid> stored = Take<IntGrid>(key);
    if (!stored) {
        field = fresh;
        heal.WriteIntGrid(key, field);
        return;
    }
    // Rows must match exactly, while fewer columns are accepted: a 3 x 4 save in a 3 x 6 field
    // leaves columns 4 and 5 as in the fresh grid.
    if (stored->Rows() != fresh.Rows() || stored->Columns() > fresh.Columns()) {
        Healed(key, "a grid of " + std::to_string(stored->Rows()) + " x " + std::to_string(stored->Columns()),
               "no accessory owned");
        field = fresh;
        heal.WriteIntGrid(key, field);
        return;
    }
    IntGrid adopted = fresh;
    int bad = 0;
    for (int r = 0; r < stored->Rows(); ++r)
        for (int c = 0; c < stored->Columns(); ++c) {
            const int cell = stored->At(r, c);
            if (cell < 0 || cell > 2) ++bad;
            adopted.Set(r, c, cell < 0 || cell > 2 ? 0 : cell);
        }
    field = adopted;
    // A narrower grid with sound cells is neither damage nor written back.
    if (bad > 0) {
        Healed(key, std::to_string(bad) + " cells out of 0..2", "those cells not owned");
        heal.WriteIntGrid(key, field);
    }
}

void SaveLoad::Array(const std::string& key, std::vector<int>& field) {
    if (IsDecided(key)) return;
    // As with Grid, the field's incoming length sets the longest array accepted.
    const std::vector<int> fresh(field.size(), 0);
    std::optional<std::vector<int>> stored = Take<std::vector<int>>(key);
    if (!stored) {
        field = fresh;
        heal.WriteIntArray(key, field);
        return;
    }
    // No save ever had an empty one: it is damage, not a smaller catalogue.
    if (stored->size() > fresh.size() || stored->empty()) {
        Healed(key, "an array of " + std::to_string(stored->size()), "nothing owned");
        field = fresh;
        heal.WriteIntArray(key, field);
        return;
    }
    std::vector<int> adopted = fresh;
    int bad = 0;
    for (std::size_t i = 0; i < stored->size(); ++i) {
        const int value = (*stored)[i];
        if (value < 0 || value > 2) ++bad;
        adopted[i] = value < 0 || value > 2 ? 0 : value;
    }
    field = adopted;
    // Bad elements count as one damage together: {1, 5, -1} in a field of five becomes {1, 0, 0,
    // 0, 0}, and damaged rises by one.
    if (bad > 0) {
        Healed(key, std::to_string(bad) + " elements out of 0..2", "those not owned");
        heal.WriteIntArray(key, field);
    }
}

void SaveLoad::KeepTime(const std::string& key, const std::string& healed) {
    std::optional<std::string> stored = Take<std::string>(key);
    if (stored && DeviceClock::Parse(*stored)) return;
    // Only a text that was read but does not parse is reported here.
    if (stored) Healed(key, "\"" + *stored + "\", no date", healed);
    heal.WriteString(key, healed);
}

}  // namespace purrfall
