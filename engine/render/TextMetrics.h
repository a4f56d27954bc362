#pragma once
// How big a piece of text comes out, for layout. The window installs a measurer backed by
// the real font; headless runs use an estimate from the average advance of the default
// sans-serif face, so layout code works (roughly) without any font at all.
#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height in pixels of the text as the backend draws it ('\n' breaks lines;
    // wrapWidth > 0 wraps at that width).
    virtual Vec2 Measure(std::string_view utf8, float pixelSize, bool bold, float wrapWidth) = 0;
};

class TextMetrics {
public:
    static Vec2 Measure(std::string_view utf8, float pixelSize, bool bold = false, float wrapWidth = 0);
    // The estimate used when no measurer is installed.
    static Vec2 Estimate(std::string_view utf8, float pixelSize, bool bold = false, float wrapWidth = 0);
    static float LineHeight(float pixelSize) { return pixelSize * 1.17f; }
    // Installs (or, with nullptr, removes) the measurer; returns the previous one.
    static std::shared_ptr<TextMeasurer> SetMeasurer(std::shared_ptr<TextMeasurer> measurer);
    // Number of code points of a UTF-8 string.
    static int CodePoints(std::string_view utf8);
};

}  // namespace engine
