// The save file's two costs that the player can feel: the durable write that follows every change of the
// game, and the load of a whole save at start-up. The save holds the game's key set, padded to 120 keys.
#include "storage/SaveFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace purrfall {
namespace {

// One entry of the synthetic save: kind picks the SaveFile call used for name, in WriteKey and
// again in ReadKey.
struct Key {
    std::string name;
    enum Kind { Int, Bool, Float, String, IntArray, Grid } kind;
    // The length of an IntArray or the second size given to a Grid; the other kinds leave it 0 and
    // never read it.
    int columns = 0;  // grids and arrays
};

// Names are joined from a stem and a suffix where keys come in families: three stats by four modes
// give twelve, PlayNumber_N to LastScore_S.
std::vector<Key> GameKeys() {
    std::vector<Key> keys;
    auto add = [&](std::string name, Key::Kind kind, int columns = 0) {
        keys.push_back({std::move(name), kind, columns});
    };
    add("CoinNumber", Key::Int);
    for (const char* item : {"Item1Number", "Item2Number", "Item3Number", "Item4Number"}) add(item, Key::Int);
    for (const char* mode : {"_H", "_M", "_S"}) add(std::string("PlayOpenCheck") + mode, Key::Bool);
    for (const char* stat : {"PlayNumber", "TopScore", "LastScore"})
        for (const char* mode : {"_N", "_H", "_M", "_S"}) add(std::string(stat) + mode, Key::Int);
    for (const char* mode : {"_N", "_H", "_S"}) add(std::string("AveragePlayTime") + mode, Key::Int);
    for (const char* mode : {"_N", "_H", "_M"}) add(std::string("AverageScore") + mode, Key::Int);
    for (const char* mode : {"_N", "_H", "_M", "_S"}) add(std::string("RankNumber") + mode, Key::Float);
    add("CatAcc1Data", Key::Grid, 21);
    add("CatAcc2Data", Key::Grid, 19);
    add("CatAcc3Data", Key::Grid, 19);
    add("CatAcc4Data", Key::Grid, 10);
    add("BackgroundPickNumber", Key::Int);
    add("BackgroundColorData", Key::IntArray, 11);
    add("BackgroundData", Key::IntArray, 10);
    for (const char* name : {"MaxBallNumber", "ADCoinNumber", "VibrationSetting", "RatingCheck",
                             "SoundSetting", "EffectSetting", "LINESticker", "QBY"})
        add(name, Key::Int);
    for (const char* name : {"GuidelineSetting", "TutorialCheck", "CatSoundSetting"}) add(name, Key::Bool);
    add("ResetTime", Key::String);
    // The named keys above come to 49, so this adds Spare0 to Spare70: 36 ints at the even numbers
    // and 35 bools. The loop stops on the list's size, so another named key means one spare less
    // and the total stays 120.
    for (int i = 0; keys.size() < 120; ++i)
        add("Spare" + std::to_string(i), i % 2 == 0 ? Key::Int : Key::Bool);
    return keys;
}

void WriteKey(SaveFile& save, const Key& key) {
    switch (key.kind) {
        case Key::Int:
            save.WriteInt(key.name, 12345);
            break;
        case Key::Bool:
            save.WriteBool(key.name, true);
            break;
        case Key::Float:
            save.WriteFloat(key.name, 12.5f);
            break;
        case Key::String:
            save.WriteString(key.name, "2026-12-29 23:59:30");
            break;
        case Key::IntArray:
            save.WriteIntArray(key.name, std::vector<int>(static_cast<std::size_t>(key.columns), 1));
            break;
        case Key::Grid:
            save.WriteIntGrid(key.name, IntGrid(11, key.columns, 2));
            break;
    }
}

// Reads a key back by the kind WriteKey stored it as, so the two switches must change together.
// DoNotOptimize keeps the compiler from dropping a read whose result nobody uses.
void ReadKey(const SaveFile& save, const Key& key) {
    switch (key.kind) {
        case Key::Int:
            benchmark::DoNotOptimize(save.ReadInt(key.name));
            break;
        case Key::Bool:
            benchmark::DoNotOptimize(save.ReadBool(key.name));
            break;
        case Key::Float:
            benchmark::DoNotOptimize(save.ReadFloat(key.name));
            break;
        case Key::String:
            benchmark::DoNotOptimize(save.ReadString(key.name));
            break;
        case Key::IntArray:
            benchmark::DoNotOptimize(save.ReadIntArray(key.name));
            break;
        case Key::Grid:
            benchmark::DoNotOptimize(save.ReadIntGrid(key.name));
            break;
    }
}

// A full save in a folder of its own on the real disk, removed afterwards.
class FullSave {
public:
    // The process id keeps two bench processes apart, but two FullSave objects alive in one
    // process would share the folder, and the first destroyed would delete it for both. Each key
    // is its own write call here, outside the timed loops.
    FullSave()
        : folder(std::filesystem::temp_directory_path() / ("purrfall_bench_" + std::to_string(getpid()))) {
        SaveFile save(folder);
        for (const Key& key : keys) WriteKey(save, key);
    }
    ~FullSave() { std::filesystem::remove_all(folder); }

    const std::filesystem::path folder;
    const std::vector<Key> keys = GameKeys();
};

void BM_DurableSingleKeyWrite(benchmark::State& state) {
    FullSave full;
    // Declared after full, so it is destroyed before the folder is removed.
    SaveFile save(full.folder);
    int coins = 0;
    // A new number each time, so no iteration writes the value already stored.
    for (auto _ : state) save.WriteInt("CoinNumber", ++coins);
    // Taken after the loop, so reading the text back is not timed.
    state.counters["file_bytes"] = static_cast<double>(save.ReadText().size());
}
// Wall-clock time counts the waits on the disk, which CPU time would leave out.
BENCHMARK(BM_DurableSingleKeyWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFullSave(benchmark::State& state) {
    FullSave full;
    for (auto _ : state) {
        SaveFile save(full.folder);  // a launch: nothing parsed yet
        for (const Key& key : full.keys) ReadKey(save, key);
    }
    state.counters["keys"] = static_cast<double>(full.keys.size());
}
BENCHMARK(BM_LoadFullSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace purrfall
