#pragma once
// Draws a draw list with an SDL_Renderer: triangles through SDL_RenderGeometryRaw, one call
// a command (positions and colours go over as they are, as two strided arrays, with the
// command's two-byte indices), text through the font library, clip rectangles as the
// renderer's clip. A scale other than 1 draws everything that much bigger, for a
// supersampled target that is filtered down afterwards.
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Renderer;

namespace engine::sdl {

class FontLibrary;

class SdlCanvas {
public:
    SdlCanvas(SDL_Renderer* renderer, FontLibrary* fonts) : _renderer(renderer), _fonts(fonts) {}
    void Draw(const DrawList& list, float scale = 1.0f);

private:
    SDL_Renderer* _renderer;
    FontLibrary* _fonts;
    std::vector<DrawVertex> _scaled;
};

}  // namespace engine::sdl
