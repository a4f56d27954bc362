#pragma once
// The smooth shape of an auto-generated road: a centripetal Catmull-Rom curve through the
// road points in the ground (x-z) plane, cut into a vertex list for soldiers to walk.
//
// The vertex list starts at the first point and ends at the last. Successive vertices are
// at least `minVertexDistance` apart (a road shorter than that keeps just its two ends), and
// successive segments turn by at most `maxAngleErrorDegrees`. Where the curve bends too
// tightly for both, the spacing wins: such a turn is always followed by a segment of about
// the minimum spacing (under two and a half times it).
#include <vector>

#include "engine/core/Math.h"

namespace Korvane::InGame {

class RoadCurve {
public:
    static std::vector<engine::Vec3> Sample(const std::vector<engine::Vec3>& points, float maxAngleErrorDegrees,
                                            float minVertexDistance);

    // A dense polyline of the curve itself (no spacing or angle rules); used by Sample.
    static std::vector<engine::Vec3> Dense(const std::vector<engine::Vec3>& points, float step);
};

}  // namespace Korvane::InGame
