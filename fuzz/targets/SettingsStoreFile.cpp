// The settings store's file: any bytes read as the store, every getter answers, and a change survives a
// flush and a fresh read.
#include "fuzz/Targets.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "Scratch.h"
#include "engine/Log.h"
#include "storage/SettingsStore.h"

namespace purrfall::fuzz {

int SettingsStoreFile(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    const std::filesystem::path folder = ScratchFolder() / "settings";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / SettingsStore::FILE_NAME, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        SettingsStore settings(folder);
        for (const char* key : {"language", "Installed", "CurrentVersion", "CloudSave", ""}) {
            settings.HasKey(key);
            settings.GetInt(key, 0);
            settings.GetFloat(key, 0.0f);
            settings.GetString(key, "");
        }
        settings.SetInt("CloudSave", 1);
        if (!settings.Flush()) std::abort();
    }
    if (SettingsStore(folder).GetInt("CloudSave", 0) != 1) std::abort();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

}  // namespace purrfall::fuzz
