// A driver script: the parser takes the whole text or names the malformed line, never both.
#include "fuzz/Targets.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/Script.h"

namespace purrfall::fuzz {

int DriverScript(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::vector<ScriptCommand> commands =
        Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty() && !commands.empty()) std::abort();
    if (!error.empty() && error.rfind("line ", 0) != 0) std::abort();
    return 0;
}

}  // namespace purrfall::fuzz
