#pragma once

namespace Korvane::Managers {

// What kind of level was played; the analytics reports carry it.
enum class LevelType : int { Normal = 0, Tutorial = 1, Bonus = 2 };

}  // namespace Korvane::Managers
