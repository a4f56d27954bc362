/*
 * Fills, reads, halves and saves a block of RGBA bytes stored row by row, four per pixel. The
 * constructor and Downsample2x size the block from width and height, and the other methods find
 * pixels by those same fields, so all three must change together.
 */
#include "engine/render/Image.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

// Negative sides become 0, which leaves an empty image that WritePng refuses.
Image::Image(int w, int h, Color8 fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Color8 Image::At(int x, int y) const {
    // Outside the picture a read gives transparent black, while Set ignores the write.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color8 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// An odd last column or row is dropped: 5x3 becomes 2x1.
Image Image::Downsample2x() const {
    Image out;
    out.width = width / 2;
    out.height = height / 2;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* r0 = &pixels[static_cast<std::size_t>(2 * y) * stride];
        const std::uint8_t* r1 = r0 + stride;
        std::uint8_t* o = &out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4];
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                unsigned sum = r0[8 * x + c] + r0[8 * x + 4 + c] + r1[8 * x + c] + r1[8 * x + 4 + c];
                // Adding 2 rounds to nearest instead of down: a sum of 7 gives 2, not 1.
                o[4 * x + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

bool Image::WritePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error) *error = path + ": nothing to write (empty image)";
        return false;
    }
    // Cleared first so that an error left by an earlier call is not reported as this one's reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        if (error)
            *error =
                path + ": cannot write PNG" + (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
        return false;
    }
    return true;
}

}  // namespace engine
