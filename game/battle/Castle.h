#pragma once
// The barracks: a building with nothing added to the common behaviour.
#include "game/battle/EnvironmentBase.h"

namespace Korvane::InGame {

class Castle : public EnvironmentBase {};

}  // namespace Korvane::InGame
