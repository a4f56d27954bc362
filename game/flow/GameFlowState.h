#pragma once

namespace Korvane::Managers {

// While Pause, the match driver, the soldiers and the projectiles stand still.
enum class GameFlowState : int { Update = 0, Pause = 1 };

}  // namespace Korvane::Managers
