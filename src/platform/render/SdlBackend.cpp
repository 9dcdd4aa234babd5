/*
 * Replays a recorded DrawList on an SDL renderer in recording order, so later commands land over
 * earlier ones. The clip is tracked between commands and handed to SDL only when it changes; when
 * just a part of the area is wanted, it is also cut to that part. Blend modes and tints are
 * renderer or texture state that outlives a command, so each branch sets what it relies on before
 * drawing.
 */
#include "render/SdlBackend.h"

#include <cstring>

namespace purrfall {

void DrawWithRenderer(const DrawList& list, SDL_Renderer* renderer, SDL_Rect area, const SDL_Rect* only) {
    SDL_RenderSetViewport(renderer, &area);
    SDL_RenderSetClipRect(renderer, only);
    // The same value a DrawList starts with for "no clip", so leading unclipped commands match the
    // state set above and cause no clip change.
    SDL_Rect clip{0, 0, -1, -1};
    const auto& vertices = list.Vertices();
    for (const DrawCommand& c : list.Commands()) {
        if (only) {
            const SDL_Rect reach = Reach(c);
            if (!SDL_HasIntersection(&reach, only)) continue;
        }
        if (std::memcmp(&clip, &c.clip, sizeof clip) != 0) {
            clip = c.clip;
            // An empty overlap needs a real 0 by 0 rectangle, because passing null would lift the
            // clip. With only = {0, 0, 50, 50}, a clip of {40, 40, 20, 20} becomes {40, 40, 10,
            // 10}.
            SDL_Rect cut{};
            if (!only)
                SDL_RenderSetClipRect(renderer, clip.w >= 0 ? &clip : nullptr);
            else if (clip.w < 0)
                SDL_RenderSetClipRect(renderer, only);
            else if (SDL_IntersectRect(&clip, only, &cut))
                SDL_RenderSetClipRect(renderer, &cut);
            else
                SDL_RenderSetClipRect(renderer, &(cut = {0, 0, 0, 0}));
        }
        const SDL_BlendMode blend = c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer, blend);
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer, &c.box);
                break;
            case DrawCommand::Kind::Copy: {
                SDL_Texture* texture = c.image->TextureFor(renderer);
                if (!texture) break;
                SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(texture, c.color.a);
                SDL_SetTextureBlendMode(texture, blend);
                const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                if (c.angle == 0.0f && !flip)
                    SDL_RenderCopyF(renderer, texture, &c.source, &c.box);
                else
                    SDL_RenderCopyExF(renderer, texture, &c.source, &c.box, c.angle, nullptr,
                                      SDL_RendererFlip(flip));
                break;
            }
            case DrawCommand::Kind::Triangles: {
                SDL_Texture* texture = c.image ? c.image->TextureFor(renderer) : nullptr;
                if (texture) {
                    // A Copy of the same image may have left its tint and opacity on the texture,
                    // so both go back to neutral.
                    SDL_SetTextureColorMod(texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(texture, 255);
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                }
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, texture, vertices.data() + c.firstVertex, c.vertexCount, nullptr,
                                   0);
                break;
            }
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace purrfall
