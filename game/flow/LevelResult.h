#pragma once

namespace Korvane::Managers {

// How a level ended, as the analytics reports tell it.
enum class LevelResult : int { Win = 0, Lose = 1, Restart = 2, ReturnToMenu = 3, SkipLevel = 4 };

}  // namespace Korvane::Managers
