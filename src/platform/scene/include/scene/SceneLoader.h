// Builds a scene from a JSON scene file under assets/scene/:
//
//   { "objects":   [ object, ... ],      the scene's root objects
//     "templates": [ object, ... ] }     registered with Engine::RegisterTemplate under their names
//
//   object: { "name": "startPanel",               required
//             "tag": "Finish", "layer": 8, "active": false,
//             "position": [x, y(, z)], "rotation": degrees, "scale": s | [x, y(, z)],
//             "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                       "anchoredPosition": [x, y], "size": [w, h],          (the size beyond the anchors)
//                       "offsetMin": [x, y], "offsetMax": [x, y], "fill": true },
//             "components": [ { "type": "Image", ...settings }, ... ],
//             "children": [ object, ... ] }
//
// An object with a rect is a user-interface element; an object with a "Canvas" component gets its rect
// by itself. The whole file is read and checked before any object is made, and the objects wake only
// when the whole tree exists. Any error throws SceneError naming the file, the object and the field; no
// object of a file that fails is left in the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "scene/SceneError.h"

namespace purrfall {

class SceneLoader {
public:
    // Loads a file (relative paths are under the asset folder); returns the root objects made.
    static std::vector<GameObject*> Load(Engine& engine, const std::string& path);
    // Loads scene text; fileName only names it in errors.
    static std::vector<GameObject*> LoadText(Engine& engine, const std::string& text,
                                             const std::string& fileName);
    // Load, with any error logged instead of thrown; false on error.
    static bool TryLoad(Engine& engine, const std::string& path);
};

}  // namespace purrfall
