/*
 * Numbers the building kinds and declares their conversion to and from names.
 */
#pragma once
#include <optional>
#include <string_view>

namespace Korvane::InGame {

// Building kinds; there is no 0.
enum class EnvironmentType : int {
    Castle = 1,
    Turret = 2,
    MagicTower = 3,
    CastleBoss = 4,
    CannonTower = 5,
    GoldMine = 6,
    ShieldTower = 7,
};

std::string_view ToString(EnvironmentType type);
// Matching is exact and case-sensitive; an unmatched name, "Unknown" included, gives nullopt.
std::optional<EnvironmentType> EnvironmentTypeFromString(std::string_view name);

}  // namespace Korvane::InGame
