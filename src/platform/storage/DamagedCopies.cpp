/*
 * Sets a damaged file aside, either by renaming it or by writing its bytes to a new file. Both
 * ways take a name from NextName, let the DurableFile do the work and then call Prune. Naming and
 * pruning both rest on Of, which lists the folder: nothing is remembered between calls, and the
 * file names alone tell how old a copy is.
 */
#include "DamagedCopies.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace purrfall {

std::filesystem::path DamagedCopies::NextName(const std::filesystem::path& target) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = target.filename().string() + SUFFIX + stamp;
    // After every copy of the same second, even one already pruned away, so the newest sorts last.
    int last = 0;
    // A plain base counts as copy 1 and "-02" as 2, so with both present the next name ends in
    // "-03".
    for (const std::filesystem::path& copy : Of(target)) {
        const std::string name = copy.filename().string();
        if (name == base)
            last = std::max(last, 1);
        else if (name.size() == base.size() + 3 && name.compare(0, base.size(), base) == 0 &&
                 name[base.size()] == '-')
            last = std::max(last, std::atoi(name.c_str() + base.size() + 1));
    }
    std::filesystem::path name = target;
    if (last == 0) return name.replace_filename(base);
    char count[16];
    std::snprintf(count, sizeof count, "-%02d", last + 1);
    return name.replace_filename(base + count);
}

std::vector<std::filesystem::path> DamagedCopies::Of(const std::filesystem::path& target) {
    std::vector<std::filesystem::path> copies;
    const std::string prefix = target.filename().string() + SUFFIX;
    std::error_code ec;
    // A bare file name has an empty parent, which cannot be listed; "." stands for it.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // With ec given, a folder that cannot be opened yields no entries instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            copies.push_back(entry.path());
    }
    // The time stamp and its count sort as text: newest first.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a > b; });
    return copies;
}

void DamagedCopies::Prune(const std::filesystem::path& target) {
    const std::vector<std::filesystem::path> copies = Of(target);
    // The list is newest first, so with seven copies indexes 5 and 6, the two oldest, go.
    for (std::size_t i = KEEP; i < copies.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(copies[i], ec);
        if (!ec) Log::Info("The oldest damaged copy " + copies[i].string() + " is removed");
    }
}

std::filesystem::path DamagedCopies::MoveAside(const DurableFile& durable,
                                               const std::filesystem::path& target) {
    const std::filesystem::path name = NextName(target);
    // Move throws on failure, so no older copy is pruned unless the new one is in place.
    durable.Move(target, name);
    Prune(target);
    return name;
}

std::filesystem::path DamagedCopies::CopyAside(const DurableFile& durable,
                                               const std::filesystem::path& target, std::string_view bytes,
                                               unsigned mode) {
    const std::filesystem::path name = NextName(target);
    durable.Write(name, bytes, mode);
    Prune(target);
    return name;
}

}  // namespace purrfall
