#include "engine/sdl/SdlCanvas.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "engine/sdl/FontLibrary.h"

namespace engine::sdl {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

void SdlCanvas::Draw(const DrawList& list, float scale) {
    const std::vector<DrawVertex>* verts = &list.vertices();
    if (scale != 1.0f) {
        _scaled.resize(list.vertices().size());
        const DrawVertex* src = list.vertices().data();
        DrawVertex* dst = _scaled.data();
        for (std::size_t i = 0, n = _scaled.size(); i < n; ++i) {
            dst[i] = src[i];
            dst[i].position = src[i].position * scale;
        }
        verts = &_scaled;
    }
    const auto* sdlVerts = reinterpret_cast<const SDL_Vertex*>(verts->data());
    const int vertexCount = static_cast<int>(verts->size());
    const int* indices = list.indices().data();
    // Opaque triangles replace what is under them: the same pixels, without reading it back.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(_renderer, mode);
    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Triangles:
                if (cmd.count == 0) break;
                if (SDL_BlendMode want = cmd.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; want != mode) {
                    mode = want;
                    SDL_SetRenderDrawBlendMode(_renderer, mode);
                }
                SDL_RenderGeometry(_renderer, nullptr, sdlVerts, vertexCount, indices + cmd.first,
                                   static_cast<int>(cmd.count));
                break;
            case DrawCommand::Kind::Text:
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
