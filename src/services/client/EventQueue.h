// EventQueue is the client's offline store of analytics events and crash reports waiting to be sent: one
// JSON object per line in a file (events.jsonl) of its folder, or in memory without a folder. Used by the
// client's worker thread only. A torn or unreadable line (a crash while appending) is skipped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gameservices {

class EventQueue {
public:
    EventQueue(std::string folder, std::size_t maxItems);

    // Appends items ({"kind": "event"|"crash", "item": {...}}) and syncs the file; the oldest items go when
    // the queue would hold more than maxItems.
    void Append(const std::vector<nlohmann::json>& items);
    // The first items, up to count.
    std::vector<nlohmann::json> Front(std::size_t count) const;
    // Drops the first count items.
    void Drop(std::size_t count);
    std::size_t Size() const { return items.size(); }

private:
    void Load();
    void Rewrite();

    std::string path;
    std::size_t maxItems;
    std::vector<nlohmann::json> items;
};

}  // namespace gameservices
