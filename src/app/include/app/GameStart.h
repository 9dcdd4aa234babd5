// Puts the game into a freshly made app: the stores on the data folder, the term table, the sound output,
// the game's component types, and the game scene (the shell and the play screen, built as one scene so
// that every controller wakes with every object in place).
#pragma once

#include <string>

#include "app/Options.h"

namespace purrfall {

class Engine;
class FileLayer;

class GameStart {
public:
    static constexpr const char* SHELL_SCENE = "scene/main.json";
    static constexpr const char* PLAY_SCENE = "scene/play.json";

    // Before the scene loads: the stores, the term table, the sound output and the component types. On a
    // data folder that may not be written (readOnly) nothing is written there: the stores live in memory,
    // and the event log and the crash reports of earlier runs are left alone.
    static void Prepare(Engine& engine, const Options& options, const std::string& dataDir,
                        bool readOnly = false);
    // Loads both scene files in one construction; false, with the error logged, when one cannot be used
    // (the app then runs on with what could be made).
    static bool LoadScene(Engine& engine);

    // The file layer the stores of every app made from now on write through (nullptr: the system's).
    // Fault-injection tests and the kill harness hand in a layer that fails or dies at a chosen write.
    static void UseFileLayer(FileLayer* layer);
};

}  // namespace purrfall
