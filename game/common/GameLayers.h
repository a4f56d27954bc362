#pragma once
// The physics layers of the game's objects, and masks made from them.
#include <cstdint>

namespace Korvane::InGame {

using LayerMask = std::uint32_t;

struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int Ground = 8;                // the ground plane the touch ray hits
    static constexpr int Environment = 9;           // buildings' contact colliders (soldier arrival)
    static constexpr int Units = 10;                // soldiers' contact boxes
    static constexpr int Shield = 11;               // shield towers' domes
    static constexpr int EnvironmentChoosing = 12;  // buildings' larger picking colliders

    static constexpr LayerMask Mask(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
    }
};

}  // namespace Korvane::InGame
