// The text hooks that put ranks, records and percentiles into translated texts.
#include "social/RankText.h"

#include <fmt/format.h>

namespace purrfall {

namespace {
std::string ReplaceAll(std::string text, const std::string& token, const std::string& value) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}
}  // namespace

std::string ShortestDecimal(float value) {
    // fmt's shortest round-trip form of the float: 100, 12, 0.5.
    return fmt::format("{}", value);
}

std::string RankTextModule(const std::string& text, int rank) {
    return ReplaceAll(text, "{[rank]}", std::to_string(rank));
}

std::string RecordTextModule(const std::string& text, float record) {
    return ReplaceAll(text, "{[record]}", ShortestDecimal(record));
}

}  // namespace purrfall
