// Draws a frame: the letterbox, the main camera's background, the world's sprite renderers and particle
// systems (by sortingOrder), then every canvas (by sortingOrder) in tree order with
// group alpha, clipping for scroll views and button tints. Layout is brought up to date first. Equal
// sorting orders draw in tree order (roots in creation order, parents before children).
//
// One per engine, made by Of(); it takes part in the engine's Render phase.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace purrfall {

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    static RenderSystem& Of(Engine& engine) { return engine.Service<RenderSystem>(); }

    void Render() override;
    // Draws the current state into the screen's renderer (no present).
    void Draw();

    Color letterboxColor = Color::FromBytes(0x2b, 0x22, 0x33);

    // What the last Draw did: a check for tests and the frame statistics.
    std::size_t LastDrawCount() const { return drawCount; }

private:
    void DrawWorld();
    void DrawCanvases();

    Engine& engine;
    std::size_t drawCount = 0;
};

}  // namespace purrfall
