#pragma once
// What the reports need to know about the level that was started last; built once per start.
#include <string>
#include <utility>

#include "game/flow/LevelType.h"

namespace Korvane::Managers {

struct LevelStartParameters {
    LevelStartParameters(int levelNumber, int levelCount, std::string levelName, int levelLoop,
                         Managers::LevelType levelType)
        : LevelNumber(levelNumber),
          LevelCount(levelCount),
          LevelName(std::move(levelName)),
          LevelLoop(levelLoop),
          LevelType(levelType) {}

    int LevelNumber = 0;    // the level's own number in its catalogue
    int LevelCount = 0;     // the profile's count of level starts
    std::string LevelName;  // the level's name
    int LevelLoop = 0;      // refill counter of the queue the level came from
    Managers::LevelType LevelType = Managers::LevelType::Normal;

    bool operator==(const LevelStartParameters&) const = default;
};

}  // namespace Korvane::Managers
