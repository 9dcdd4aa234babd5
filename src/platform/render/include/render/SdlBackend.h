// Draws a draw list with an SDL renderer (the window's OpenGL renderer on a GPU): each command becomes one
// SDL call, each image one texture of the renderer.
#pragma once

#include <SDL.h>

#include "render/DrawList.h"

namespace purrfall {

// Draws into the renderer's current target, offset to the area (its viewport is left set to the area).
void DrawWithRenderer(const DrawList& list, SDL_Renderer* renderer, SDL_Rect area);

}  // namespace purrfall
