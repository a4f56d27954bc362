/*
 * Turns the live map into two JSON arrays, one entry per building and one per soldier on the road,
 * each built afresh on every call from the map's own lists. The ordered JSON type keeps the keys
 * in the order written here, so equal states give equal text.
 */
#include "game/sim/MatchSnapshot.h"

#include <cmath>
#include <string>

#include "game/battle/EnvironmentBase.h"
#include "game/battle/Map.h"
#include "game/battle/TestFollower.h"

namespace Korvane::Sim {

using json = nlohmann::ordered_json;

double MatchSnapshot::Round(double v, double step) {
    // The scale is rounded to a whole number so that 1.0 / 1e-3 counts as exactly 1000: 1.23456
    // becomes 1235 / 1000 = 1.235. A step above 2 would make the scale 0 and the result NaN.
    const double scale = std::round(1.0 / step);
    return std::round(v * scale) / scale;
}

json MatchSnapshot::Buildings(InGame::Map& map) {
    json buildings = json::array();
    for (const auto& entry : map.Environments()) {
        const InGame::EnvironmentBase* b = entry.EnvironmentBase.get();
        // Entries without a building are skipped, so the id field and not the array position tells
        // which building is meant.
        if (!b) continue;
        buildings.push_back({{"id", b->EnvironmentId()},
                             {"type", std::string(InGame::ToString(b->EnvironmentType()))},
                             {"owner", b->PlayerId()},
                             {"capacity", b->CurrentCapacity()},
                             {"maxCapacity", b->MaxCapacity()}});
    }
    return buildings;
}

json MatchSnapshot::Soldiers(InGame::Map& map) {
    json soldiers = json::array();
    for (const InGame::TestFollower* f : map.CurrentFollowers()) {
        engine::Vec3 p = f->transform().position();
        soldiers.push_back({{"id", f->SpawnNumber()},
                            {"owner", f->PlayerId()},
                            {"start", f->StartEnvironmentId()},
                            {"finish", f->FinishEnvironmentId()},
                            {"position", {Round(p.x, 1e-3), Round(p.z, 1e-3)}}});
    }
    return soldiers;
}

}  // namespace Korvane::Sim
