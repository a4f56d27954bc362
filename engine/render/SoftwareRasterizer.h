#pragma once
// Draws a draw list into an image without any graphics library: triangles with colours
// interpolated across them, clip rectangles, and 2x2 supersampling for smooth edges.
// Text items are left out (there is no font here). Used by tests and as the last resort of
// the off-screen renderer.
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

class SoftwareRasterizer {
public:
    int supersample = 2;  // 1 or 2

    // Draws over what `target` already holds; its size is the output size.
    void Draw(const DrawList& list, Image& target);

private:
    void FillTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, float scale, int x0, int y0,
                      int x1, int y1, bool opaque);
    Image _work;
};

}  // namespace engine
