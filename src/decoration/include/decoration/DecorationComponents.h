// Makes the decoration components known to the scene files: "ImageController" (the art catalogue, with
// its lists), "DecoPanelController", "CatAccScrollRect", "BackgroundScrollRect" and
// "ListPositionResetController" (with the names of its "targetPanel" rects).
#pragma once

namespace purrfall {

class ComponentRegistry;

void RegisterDecorationComponents(ComponentRegistry& registry);

}  // namespace purrfall
