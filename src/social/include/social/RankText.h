// The text hooks that put ranks, records and percentiles into translated texts.
#pragma once

#include <string>

namespace purrfall {

// "{[rank]}" in text becomes the whole number rank; "{[record]}" the record in shortest decimal form.
std::string RankTextModule(const std::string& text, int rank);
std::string RecordTextModule(const std::string& text, float record);
// A number in its shortest decimal form: 100, 12, 0.5.
std::string ShortestDecimal(float value);

}  // namespace purrfall
