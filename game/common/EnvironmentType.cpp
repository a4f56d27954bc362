/*
 * Turns building kinds into names and back; the reverse lookup compares against the forward
 * switch, so each name is spelled in one place.
 */
#include "game/common/EnvironmentType.h"

namespace Korvane::InGame {

std::string_view ToString(EnvironmentType type) {
    switch (type) {
        case EnvironmentType::Castle: return "Castle";
        case EnvironmentType::Turret: return "Turret";
        case EnvironmentType::MagicTower: return "MagicTower";
        case EnvironmentType::CastleBoss: return "CastleBoss";
        case EnvironmentType::CannonTower: return "CannonTower";
        case EnvironmentType::GoldMine: return "GoldMine";
        case EnvironmentType::ShieldTower: return "ShieldTower";
    }
    return "Unknown";
}

std::optional<EnvironmentType> EnvironmentTypeFromString(std::string_view name) {
    // The bounds are the enum's first and last values: a kind numbered 8 would not be found until
    // the 7 is raised.
    for (int i = 1; i <= 7; ++i) {
        auto t = static_cast<EnvironmentType>(i);
        if (ToString(t) == name) return t;
    }
    return std::nullopt;
}

}  // namespace Korvane::InGame
