/*
 * Keeps a bounded list of JSON items in memory and mirrors it to a file of one item per line. The
 * constructor loads what an earlier run left, Append adds lines at the end, and any removal from
 * the front goes through Rewrite. With an empty path the file steps are skipped and only the
 * memory list is kept.
 */
#include "EventQueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gameservices/ServiceJson.h"

namespace gameservices {
namespace {

void SyncFile(std::FILE* file) {
    // fflush hands stdio's buffer to the system; only then can fsync push those bytes to the disk.
    std::fflush(file);
    fsync(fileno(file));
}

}  // namespace

EventQueue::EventQueue(std::string folder, std::size_t maxItems) : maxItems(maxItems) {
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    path = (std::filesystem::path(folder) / "events.jsonl").string();
    Load();
}

void EventQueue::Load() {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a torn line parses to a discarded value, which is_object() turns
        // away.
        nlohmann::json item = nlohmann::json::parse(line, nullptr, false);
        if (item.is_object() && item.contains("kind") && item.contains("item"))
            items.push_back(std::move(item));
    }
    if (items.size() > maxItems)
        items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(maxItems));
}

void EventQueue::Append(const std::vector<nlohmann::json>& added) {
    items.insert(items.end(), added.begin(), added.end());
    if (items.size() > maxItems) {
        items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(maxItems));
        // The dropped items sit at the start of the file, where appending cannot remove them. With
        // maxItems 5, 4 held and 3 added, the 2 oldest go and all 5 left are written.
        Rewrite();
        return;
    }
    if (path.empty()) return;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return;  // a full or read-only disk: the items stay in memory for this run
    for (const auto& item : added) std::fprintf(file, "%s\n", DumpJson(item).c_str());
    SyncFile(file);
    std::fclose(file);
}

std::vector<nlohmann::json> EventQueue::Front(std::size_t count) const {
    return {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(count, items.size()))};
}

void EventQueue::Drop(std::size_t count) {
    // The clamp lets a count above the size empty the queue instead of running past its end.
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(count, items.size())));
    Rewrite();
}

void EventQueue::Rewrite() {
    if (path.empty()) return;
    // A new file renamed over the old one: a crash leaves either the old queue or the new, never half.
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) return;
    for (const auto& item : items) std::fprintf(file, "%s\n", DumpJson(item).c_str());
    SyncFile(file);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

}  // namespace gameservices
