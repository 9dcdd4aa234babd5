// Internal: a data folder of this process for targets that read real files, in memory when the system
// offers /dev/shm; removed when the process ends.
#pragma once

#include <filesystem>

namespace purrfall::fuzz {

const std::filesystem::path& ScratchFolder();

}  // namespace purrfall::fuzz
