#include "app/GameStart.h"

#include "audio/SoundDevice.h"
#include "engine/AssetPath.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/GameComponents.h"
#include "localization/Localization.h"
#include "persistence/SaveDataStore.h"
#include "scene/SceneLoader.h"
#include "services/Configuration.h"

namespace purrfall {

void GameStart::Prepare(Engine& engine, const Options& options, const std::string& dataDir) {
    SaveDataStore::Of(engine).Open(dataDir);
    Configuration::Of(engine).Load(AssetPath::Of(Configuration::SHIPPED_FILE),
                                   std::filesystem::path(dataDir) / Configuration::USER_FILE);
    std::string error;
    if (!engine.Service<Localization>().LoadTable(Localization::DefaultTablePath(), &error))
        Log::Error("The texts could not be loaded: " + error);
    // Headless runs mix into nothing, exactly as far as the frames have run.
    SoundDevice::SetWantedOutput(options.headless ? AudioOutput::Offline : AudioOutput::Speakers);
    RegisterGameComponents(engine);
}

bool GameStart::LoadScene(Engine& engine) {
    engine.BeginConstruction();
    const bool shell = SceneLoader::TryLoad(engine, SHELL_SCENE);
    const bool play = shell && SceneLoader::TryLoad(engine, PLAY_SCENE);
    engine.EndConstruction();
    return shell && play;
}

}  // namespace purrfall
