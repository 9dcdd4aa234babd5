// Draws a draw list with an SDL renderer (the window's OpenGL renderer on a GPU): each command becomes one
// SDL call, each image one texture of the renderer.
#pragma once

#include <SDL.h>

#include "render/DrawList.h"

namespace purrfall {

// Draws into the renderer's current target, offset to the area (its viewport is left set to the area).
// only: the part of the area to draw (area coordinates), null: all of it.
void DrawWithRenderer(const DrawList& list, SDL_Renderer* renderer, SDL_Rect area,
                      const SDL_Rect* only = nullptr);

}  // namespace purrfall
