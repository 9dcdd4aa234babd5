/*
 * Lists each fuzz target under its folder name, in a table built on the first call and shared by
 * later ones.
 */
#include "fuzz/Targets.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace purrfall::fuzz {

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"save_file", SaveFileText},
        {"settings_store", SettingsStoreFile},
        {"scene_file", SceneFile},
        {"driver_script", DriverScript},
    };
    return targets;
}

}  // namespace purrfall::fuzz
