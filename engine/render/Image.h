#pragma once
// An RGBA picture in memory (8 bits per channel, rows from the top), what screenshots and
// off-screen frames are made of, and its PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a

    Image() = default;
    Image(int w, int h, Color8 fill = {0, 0, 0, 255});

    bool Empty() const { return width <= 0 || height <= 0; }
    Color8 At(int x, int y) const;
    void Set(int x, int y, Color8 c);
    // Halves both sides by averaging 2x2 blocks (supersampled frames to their final size).
    Image Downsample2x() const;

    // Writes a PNG; on failure returns false and says why in `error` (naming the file).
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace engine
