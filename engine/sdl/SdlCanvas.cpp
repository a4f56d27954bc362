/*
 * Walks the commands once, in list order, so later ones paint over earlier ones and a clip stays
 * in force until the next clip command. Scaling is settled before the walk: vertices are copied
 * with larger positions, while texts and clips get the factor as they come up. Blend mode and clip
 * are renderer state, so the mode is set up front and the clip is lifted at the end.
 */
#include "engine/sdl/SdlCanvas.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "engine/sdl/FontLibrary.h"

namespace engine::sdl {

// Positions and colours go to SDL as two strided arrays over the same vertices.
static_assert(sizeof(Color8) == sizeof(SDL_Color) && offsetof(Color8, a) == offsetof(SDL_Color, a));
// A two-byte index reaches vertex 65535 at most, counted from the command's baseVertex.
static_assert(sizeof(DrawIndex) == 2);

void SdlCanvas::Draw(const DrawList& list, float scale) {
    const DrawVertex* verts = list.vertices().data();
    if (scale != 1.0f) {
        // The list is const, so scaled vertices go to a member buffer that keeps its capacity
        // between frames.
        _scaled.resize(list.vertices().size());
        DrawVertex* dst = _scaled.data();
        for (std::size_t i = 0, n = _scaled.size(); i < n; ++i) dst[i] = {verts[i].position * scale, verts[i].color};
        verts = _scaled.data();
    }
    const DrawIndex* indices = list.indices().data();
    // Opaque triangles replace what is under them: the same pixels, without reading it back.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // `mode` mirrors the renderer's state, so both must start equal or the comparison below would
    // skip a needed change.
    SDL_SetRenderDrawBlendMode(_renderer, mode);
    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Triangles:
                if (cmd.count == 0) break;
                if (SDL_BlendMode want = cmd.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; want != mode) {
                    mode = want;
                    SDL_SetRenderDrawBlendMode(_renderer, mode);
                }
                {
                    // Each command's indices count from its own first vertex.
                    const DrawVertex* base = verts + cmd.baseVertex;
                    SDL_RenderGeometryRaw(_renderer, nullptr, &base->position.x, sizeof(DrawVertex),
                                          reinterpret_cast<const SDL_Color*>(&base->color), sizeof(DrawVertex), nullptr,
                                          0, static_cast<int>(cmd.vertexCount), indices + cmd.first,
                                          static_cast<int>(cmd.count), sizeof(DrawIndex));
                }
                break;
            case DrawCommand::Kind::Text:
                // For text, `first` picks an entry of texts(), not an index offset.
                if (_fonts) _fonts->Draw(list.texts()[cmd.first], scale);
                break;
            case DrawCommand::Kind::Clip:
                if (cmd.clipped) {
                    SDL_Rect r{static_cast<int>(std::floor(cmd.clip.x * scale)),
                               static_cast<int>(std::floor(cmd.clip.y * scale)),
                               static_cast<int>(std::ceil(cmd.clip.width * scale)),
                               static_cast<int>(std::ceil(cmd.clip.height * scale))};
                    SDL_RenderSetClipRect(_renderer, &r);
                } else {
                    SDL_RenderSetClipRect(_renderer, nullptr);
                }
                break;
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

}  // namespace engine::sdl
