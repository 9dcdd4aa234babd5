/*
 * Passes messages up to std::runtime_error; the access and full-storage errors derive from
 * SaveFileError, so their handlers must precede its own.
 */
#include "storage/SaveFileError.h"
#include "storage/StorageFullError.h"

namespace purrfall {

SaveFileError::SaveFileError(const std::string& message) : std::runtime_error(message) {}

SaveFileAccessError::SaveFileAccessError(const std::string& message) : SaveFileError(message) {}

StorageFullError::StorageFullError(const std::string& message) : SaveFileError(message) {}

}  // namespace purrfall
