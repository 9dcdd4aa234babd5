// The save data, as a component of the game's controller object: the first-install values, the migrations
// of older saves, the load at start-up that heals what it finds damaged, and the notices of the write rule
// (the storage-full and write-failed notices every writer's refused write shows).
//
// The load takes every key it can: a key that is missing, of another kind or out of its range takes its
// first-install value (or, for a count, the nearest valid value), is logged once, and the load goes on;
// what was healed or migrated is written back as one unit. A file that cannot be read at all is set aside
// and its backup (kept, not used up) takes its place; with no sound backup the game starts as a first
// install. A backup is only ever made of a save that loaded without damage.
//
// It fills the shared data the object's GameData lends it: the wallet, the progress, the choices, the
// decorations and each mode's statistics.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/GameState.h"
#include "game/SaveDataLink.h"

namespace purrfall {

class GameObject;
class CloudSaveController;
class SaveDataStore;
class SettingsLink;
class SaveLoad;

class SaveDataController : public Component, public SaveDataLink {
public:
    SaveDataController(Wallet& wallet, PlayerProgress& player, PlayerPreferences& preferences,
                       Decorations& decorations, PerMode<ModeStatistics>& statistics);

    // There was no save file when the game started.
    bool firstInstallCheck = false;
    Ref<GameObject> diskFullPanel;
    // The guide line's switches (settings and pause panels) and the line, as the loaded choice sets them;
    // found when the scene has them.
    Ref<GameObject> guidelineButtonXImage, PguidelineButtonXImage, guideLine;

    void LoadSaveData() override;
    // The first-install values into the fields; WriteFirstInstall also stores them all as one unit.
    void FirstInstallValues();
    bool WriteFirstInstall();
    // The notice over the game: storage full, or a write refused for another reason.
    void ShowDiskFullPanel();
    void ShowSaveFailedPanel();
    void ShowSaveNotice(const std::string& term);

protected:
    void Awake() override;
    // Quitting backs the save up, unless a cloud load replaced it this run.
    void OnApplicationQuit() override;

private:
    SaveDataStore& Store();
    // The read of a readable save, healing what is damaged; true when nothing was.
    bool LoadSteps();
    // Saves from before a key existed get its value decided (and written back) before the load.
    void Migrate(SaveLoad& load);
    void LoadStatistics(SaveLoad& load);
    void LoadDecorations(SaveLoad& load);
    // The vibration and guide-line settings, read with a fallback, and what shows them.
    void LoadPreferences(SaveLoad& load);
    void PublishState();

    Wallet& wallet;
    PlayerProgress& player;
    PlayerPreferences& preferences;
    Decorations& decorations;
    PerMode<ModeStatistics>& statistics;
    SettingsLink* settings = nullptr;
    const CloudSaveController* cloud = nullptr;
};

}  // namespace purrfall
