#pragma once
// The played game's small battle effects: a burst of flags in the new owner's colour on every
// capture and a spark where two soldiers fight. Each effect seeds its own particles from a
// running count, so a match takes exactly the random draws it would take without them.
#include "engine/core/Template.h"

namespace Korvane::InGame {

class BattleEffects {
public:
    static engine::Template CaptureFlags();
    static engine::Template FightSpark();
    // Gives the match driver its capture effect and the soldiers their spark.
    static void Install();
    // A spark may be made now (game time in seconds): a crowd's thousand fights make a
    // handful of sparks a moment, so a big battle costs no more than a small one.
    static bool TakeFightSpark(double now);
    static constexpr int SparksPerWindow = 6;
    static constexpr double SparkWindow = 0.1;
};

}  // namespace Korvane::InGame
