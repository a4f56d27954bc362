/*
 * Sizes text through one shared measurer when one is installed, and otherwise estimates it from
 * code point counts and a fixed advance per character.
 */
#include "engine/render/TextMetrics.h"

#include <cmath>

namespace engine {
namespace {
// Built on first use, so it is ready even if called during static initialisation.
std::shared_ptr<TextMeasurer>& Installed() {
    static std::shared_ptr<TextMeasurer> measurer;
    return measurer;
}
}  // namespace

int TextMetrics::CodePoints(std::string_view s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

Vec2 TextMetrics::Estimate(std::string_view utf8, float pixelSize, bool bold, float wrapWidth) {
    const float advance = pixelSize * (bold ? 0.64f : 0.58f);
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    // The <= lets an empty string, or the end after a final newline, count as a line: "a\n" has
    // two.
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        float w = static_cast<float>(CodePoints(utf8.substr(start, end - start))) * advance;
        int wrapped = 1;
        if (wrapWidth > 0 && w > wrapWidth) {
            // A width of 250 wrapped at 100 takes 3 lines.
            wrapped = static_cast<int>(std::ceil(w / wrapWidth));
            w = wrapWidth;
        }
        widest = std::max(widest, w);
        lines += wrapped;
        start = end + 1;
    }
    return {widest, LineHeight(pixelSize) * static_cast<float>(std::max(1, lines))};
}

Vec2 TextMetrics::Measure(std::string_view utf8, float pixelSize, bool bold, float wrapWidth) {
    if (auto& m = Installed()) return m->Measure(utf8, pixelSize, bold, wrapWidth);
    return Estimate(utf8, pixelSize, bold, wrapWidth);
}

std::shared_ptr<TextMeasurer> TextMetrics::SetMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    auto previous = std::move(Installed());
    Installed() = std::move(measurer);
    return previous;
}

}  // namespace engine
