// The two storage backends (internal to the services).
#pragma once

#include <memory>
#include <string>

#include "gameservices/Storage.h"

namespace gameservices {

std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, std::size_t poolSize);
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& conninfo, std::size_t poolSize);

}  // namespace gameservices
