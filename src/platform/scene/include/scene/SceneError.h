// A scene file that cannot be used. The message names the file, the object and the field:
//   demo.json: object "startPanel": field "anchorMin": expected [x, y]
#pragma once

#include <stdexcept>
#include <string>

namespace purrfall {

class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace purrfall
