/*
 * Calls a method by name on the caller or on an object found by name, and reports through the log
 * and a false result when the object or the method is missing. An empty target means the caller
 * itself.
 */
#include "ui/ObjectCall.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace purrfall {

bool ObjectCall::Run(GameObject& caller) const {
    GameObject* object = &caller;
    if (!target.empty()) {
        // Inside the caller's own tree first: a template's button talks to its own copy.
        GameObject* root = &caller;
        while (root->Parent()) root = root->Parent();
        // The root is compared by its own name before its descendants are searched; the
        // engine-wide search is only the fallback.
        object = root->Name() == target ? root : root->FindDescendant(target);
        if (!object) object = caller.GetEngine().FindByName(target);
    }
    if (!object) {
        Log::Error("\"" + caller.Name() + "\" calls " + method + " on \"" + target +
                   "\", which does not exist");
        return false;
    }
    if (!object->CallMethod(method, arg)) {
        Log::Error("\"" + caller.Name() + "\" calls " + method + " (" + DescribeMethodArg(arg) + ") on \"" +
                   object->Name() + "\", which has no such method");
        return false;
    }
    return true;
}

}  // namespace purrfall
