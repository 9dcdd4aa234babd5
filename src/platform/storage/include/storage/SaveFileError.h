// A save file operation that failed: a missing key, a value of another kind, a file that cannot be parsed, or
// storage that refused a write for a reason other than being full. The file on storage is as it was.
#pragma once

#include <stdexcept>
#include <string>

namespace purrfall {

class SaveFileError : public std::runtime_error {
public:
    explicit SaveFileError(const std::string& message);
};

}  // namespace purrfall
