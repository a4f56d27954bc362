#pragma once
// What frozen opponents look like: ice shards around a building, a block of ice around a
// soldier, and a puff of frost when the freeze starts.
#include "engine/core/Template.h"

namespace Korvane::InGame {

struct FreezeLooks {
    static const engine::Template& Building();
    static const engine::Template& Soldier();
    static const engine::Template& Burst();
};

}  // namespace Korvane::InGame
