/*
 * Brings a game up in two steps: Prepare readies the saved data, configuration, analytics, texts,
 * sound and game components of an engine, and LoadScene then builds its two scenes. The order
 * inside Prepare matters, since the analytics limits are read from a configuration that the
 * command line may have changed just before. A layer given to UseFileLayer is seen only by a
 * Prepare that runs after it.
 */
#include "app/GameStart.h"

#include <algorithm>

#include "app/GameComponents.h"
#include "audio/SoundDevice.h"
#include "engine/AssetPath.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "localization/Localization.h"
#include "scene/SceneLoader.h"
#include "services/Analytics.h"
#include "services/Configuration.h"
#include "services/CrashReporter.h"
#include "shared/SaveDataStore.h"

namespace purrfall {

namespace {
// Borrowed and never deleted here; while it is null, Prepare uses FileLayer::System().
FileLayer* fileLayer = nullptr;
}  // namespace

void GameStart::UseFileLayer(FileLayer* layer) {
    fileLayer = layer;
}

void GameStart::Prepare(Engine& engine, const Options& options, const std::string& dataDir, bool readOnly) {
    SaveDataStore::Of(engine).Open(dataDir, fileLayer ? *fileLayer : FileLayer::System(), readOnly);
    Configuration::Of(engine).Load(AssetPath::Of(Configuration::SHIPPED_FILE),
                                   std::filesystem::path(dataDir) / Configuration::USER_FILE);
    // Comes after Load, so that the address from the command line is in place when limits.queue is
    // worked out below.
    if (!options.servicesUrl.empty()) Configuration::Of(engine).Set("services.url", options.servicesUrl);
    const Configuration& config = Configuration::Of(engine);
    Analytics::Limits limits;
    // The floor is applied before the cast, so a negative setting cannot wrap to a huge unsigned
    // number: -1 gives 4096.
    limits.logBytes = std::uintmax_t(std::max(4096, config.GetInt("analytics.logMaxBytes", 1 << 20)));
    limits.logFiles = std::clamp(config.GetInt("analytics.logFiles", 3), 0, 20);
    limits.batchSize = std::size_t(std::clamp(config.GetInt("analytics.batchSize", 100), 1, 1000));
    limits.queue = !config.GetString("services.url", "").empty();
    // A read-only run opens no analytics and leaves the pending crash reports uncollected.
    if (!readOnly) {
        Analytics::Of(engine).Open(dataDir, limits);
        // Crash reports of earlier runs: logged now, and sent with the events when a server is configured.
        for (const CrashReporter::Report& report : CrashReporter::CollectPending(dataDir)) {
            Log::Info("Crash report of an earlier run (" + report.file.filename().string() +
                      "): " + report.cause);
            Analytics::Of(engine).QueueCrashReport(report.text);
        }
    }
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
    // The play scene is tried only when the shell scene has loaded, but EndConstruction runs
    // either way and keeps the pair balanced.
    const bool play = shell && SceneLoader::TryLoad(engine, PLAY_SCENE);
    engine.EndConstruction();
    return shell && play;
}

}  // namespace purrfall
