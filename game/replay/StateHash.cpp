/*
 * Folds a match into one number by feeding buildings, then soldiers, into an FNV-1a hash. The
 * order and type of the Add calls are part of the result: changing any of them makes existing
 * recordings disagree.
 */
#include "game/replay/StateHash.h"

#include "game/battle/EnvironmentBase.h"
#include "game/battle/Map.h"
#include "game/battle/TestFollower.h"
#include "game/replay/Fnv1a.h"

namespace Korvane::Replays {

std::uint64_t MatchStateHash(InGame::Map& map) {
    Fnv1a h;
    const auto& buildings = map.Environments();
    h.AddU32(static_cast<std::uint32_t>(buildings.size()));
    for (const auto& entry : buildings) {
        // An entry without a building still adds -1 twice, so the later values keep their places.
        const InGame::EnvironmentBase* b = entry.EnvironmentBase.get();
        h.AddI32(b ? b->PlayerId() : -1);
        h.AddI32(b ? b->CurrentCapacity() : -1);
    }
    const auto& soldiers = map.CurrentFollowers();
    h.AddU32(static_cast<std::uint32_t>(soldiers.size()));
    for (const InGame::TestFollower* f : soldiers) {
        const engine::Vec3 p = f->transform().position();
        h.AddI32(f->PlayerId());
        h.AddFloat(p.x);
        h.AddFloat(p.z);
    }
    return h.Value();
}

}  // namespace Korvane::Replays
