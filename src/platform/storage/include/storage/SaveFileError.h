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

// A file this user may not open (permission denied). Nothing is known of what it holds, so it is not
// damaged: it is left as it is.
class SaveFileAccessError : public SaveFileError {
public:
    explicit SaveFileAccessError(const std::string& message);
};

}  // namespace purrfall
