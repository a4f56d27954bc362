#pragma once
// How a helmet skin looks on a soldier: the helmet's shape and colours. The soldier
// templates read it; Epic skins glow a little so they stand out on the map.
//
// Shapes: "round" (plain cap), "pointed" (spike on top), "horned" (two horns), "crested"
// (a crest from front to back), "crown" (band with points), "hood" (a cowl), "wide-brim"
// (a hat brim), "plumed" (a tall plume), "winged" (wings on the sides).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

struct HelmetLook {
    std::string Shape = "round";
    engine::Color HelmetColor{0.62f, 0.65f, 0.70f, 1.0f};
    // Crest, plume, horns, wings or crown points; what stands out from the helmet.
    engine::Color PlumeColor{0.62f, 0.65f, 0.70f, 1.0f};
    // 0..1: how much the helmet and its plume light up by themselves.
    float Glow = 0.0f;

    static const std::vector<std::string>& Shapes();
    static bool IsKnownShape(const std::string& shape);
    // { "Shape", "HelmetColor", "PlumeColor", "Glow" }, all optional (throws engine::DataError).
    static HelmetLook FromJson(const engine::JsonView& view);
};

}  // namespace Korvane::Data
