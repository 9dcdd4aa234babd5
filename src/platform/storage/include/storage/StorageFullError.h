// A write refused because the device storage (or the user's quota) is full. The previous file is intact; the
// game shows its storage-full notice and goes on. Catch it before SaveFileError, which it refines.
#pragma once

#include "storage/SaveFileError.h"

namespace purrfall {

class StorageFullError : public SaveFileError {
public:
    explicit StorageFullError(const std::string& message);
};

}  // namespace purrfall
