// A call by name that the scene wires up: "on this object, call that method with this argument". Buttons
// run these when clicked, scroll views when a drag begins. The target is found by name when the call runs
// (first inside the caller's own root tree, then anywhere), so it may be an object made later.
#pragma once

#include <string>

#include "engine/Method.h"

namespace purrfall {

class GameObject;

struct ObjectCall {
    std::string target;  // object name; empty: the caller's own object
    std::string method;
    MethodArg arg;

    // Runs the call on behalf of caller; logs and returns false when the target or its method is missing.
    bool Run(GameObject& caller) const;
};

}  // namespace purrfall
