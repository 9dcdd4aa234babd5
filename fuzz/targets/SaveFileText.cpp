// The save file's text: the strict and the salvaging parse, the round trip of what they accept, and the
// save file itself reading, healing and writing such a file on disk.
#include "fuzz/Targets.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "SaveDocument.h"
#include "Scratch.h"
#include "engine/Log.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"

namespace purrfall::fuzz {

namespace {
const char* const KEYS[] = {
    "CoinNumber", "RankNumber_N", "CatAcc1Data", "BackgroundData", "ResetTime", "TutorialCheck", "", "a"};

template <class T>
void ReadEveryKey(const SaveDocument& document) {
    for (const char* key : KEYS) {
        T value{};
        document.Get(key, value);
    }
}
}  // namespace

int SaveFileText(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string why;
    std::vector<std::string> rejected;
    const std::optional<SaveDocument> strict = SaveDocument::Parse(text, why);
    const std::optional<SaveDocument> salvaged = SaveDocument::Salvage(text, why, rejected);
    // What the strict parse takes, salvage takes whole.
    if (strict && (!salvaged || !rejected.empty())) std::abort();
    if (salvaged) {
        ReadEveryKey<int>(*salvaged);
        ReadEveryKey<bool>(*salvaged);
        ReadEveryKey<float>(*salvaged);
        ReadEveryKey<std::string>(*salvaged);
        ReadEveryKey<std::vector<int>>(*salvaged);
        ReadEveryKey<IntGrid>(*salvaged);
        // The sound entries written out are a sound document, and write out the same again.
        std::string dumped;
        try {
            dumped = salvaged->Dump();
        } catch (const SaveFileError&) {
            return 0;  // a string that is not UTF-8: refused, never written
        }
        std::string again;
        const std::optional<SaveDocument> reparsed = SaveDocument::Parse(dumped, again);
        if (!reparsed || reparsed->Dump() != dumped) std::abort();
    }

    // The same text as the file on disk: every read answers or throws SaveFileError, and a write over it
    // leaves a sound file.
    const std::filesystem::path folder = ScratchFolder() / "save";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / SaveFile::FILE_NAME, std::ios::binary | std::ios::trunc) << text;
    SaveFile save(folder);
    try {
        save.FileReadable();
        save.RejectedEntries();
        save.ReadIntOr("CoinNumber", 0);
        save.ReadIntGridOr("CatAcc1Data", IntGrid());
        save.ReadStringOr("ResetTime", "");
    } catch (const SaveFileError&) {
    }
    try {
        SaveBatch batch;
        batch.WriteInt("CoinNumber", 1).WriteString("ResetTime", "2026-01-01 00:00:00");
        save.WriteBatch(batch);
    } catch (const SaveFileError&) {
    }
    if (!SaveFile(folder).FileSound()) std::abort();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

}  // namespace purrfall::fuzz
