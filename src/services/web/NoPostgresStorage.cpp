// The browser build's stand-in for the PostgreSQL backend: a page cannot reach a database server (it has no
// sockets), so a postgresql: address is refused with a reason; the embedded services use SQLite there.
#include <stdexcept>

#include "StorageBackends.h"

namespace gameservices {

std::unique_ptr<Storage> OpenPostgresStorage(const std::string&, std::size_t) {
    throw std::runtime_error(
        "PostgreSQL storage is not available in the browser build (no sockets in a page)");
}

}  // namespace gameservices
