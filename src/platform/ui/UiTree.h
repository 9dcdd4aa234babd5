// Internal walks over the object tree shared by layout, drawing and hit testing.
#pragma once

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall {

class Canvas;

namespace uitree {

// Root objects that carry a Canvas and are active, in drawing order (sortingOrder, then creation).
std::vector<Canvas*> RootCanvases(Engine& engine);

// Calls visit on the object and, while visit returns true, on its children (pre-order).
void Walk(GameObject& object, const std::function<bool(GameObject&)>& visit);

// Brings every canvas's layout up to date: canvas sizes, layout groups, fitted and localised labels,
// transform positions. Only active objects: a hidden panel is laid out again when it shows.
void LayoutAll(Engine& engine);
// Lays out one element's tree (every rect below it, hidden or not, layout groups, fitted labels).
void LayoutTree(GameObject& root);

}  // namespace uitree
}  // namespace purrfall
