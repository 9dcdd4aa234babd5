// Internal: the copies of a file set aside as damaged. Each copy has a name of its own, the file's name
// followed by ".damaged-" and the local time it was set aside ("SaveFile.es3.damaged-20270103-091500",
// with "-02", "-03", ... when that second already has one), so a copy is never written over by the next;
// only the newest KEEP are kept.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "DurableFile.h"

namespace purrfall {

class DamagedCopies {
public:
    static constexpr const char* SUFFIX = ".damaged-";
    static constexpr std::size_t KEEP = 5;

    // Moves target aside under a new name; returns it. SaveFileError (or StorageFullError) when storage
    // refuses, leaving target where it was.
    static std::filesystem::path MoveAside(const DurableFile& durable, const std::filesystem::path& target);
    // Writes bytes (what target held) aside under a new name, target staying; returns the name.
    static std::filesystem::path CopyAside(const DurableFile& durable, const std::filesystem::path& target,
                                           std::string_view bytes, unsigned mode);
    // The copies of target, newest first.
    static std::vector<std::filesystem::path> Of(const std::filesystem::path& target);

private:
    static std::filesystem::path NextName(const std::filesystem::path& target);
    // Removes the copies past the newest KEEP.
    static void Prune(const std::filesystem::path& target);
};

}  // namespace purrfall
