#pragma once
// The level designer's safety net behind `siegeroads levels check`: everything the file
// reader accepts but the game would still get wrong. A level can parse and yet have a road
// nobody can walk, a connection without a road, a building soldiers trip over on their way
// elsewhere, a boss level without its boss, a bonus level without gold, or a tutorial that
// can never end. Each problem is one line in the file reader's style:
//   data/levels/level_07.json: nodes[2].connections[1]: no road joins nodes 2 and 5
// Checking a folder also checks the two catalogues against the files beside them.
#include <string>
#include <vector>

#include "game/battle/LevelFile.h"

namespace Korvane::Data {

class LevelChecker {
public:
    // Which rules a level is held to, after the place it has in the game.
    enum class Role {
        Normal,    // a level of the normal catalogue
        Bonus,     // a level of the bonus catalogue
        Tutorial,  // the first-run tutorial level
        Draft,     // a level being authored: graph and layout rules only, no players
    };

    struct Options {
        // Player ids with a look in the players settings (0 is nobody, 1 the human).
        int MaxPlayerId = 4;
        // Where the named opponent settings live; empty skips the aiSettings check.
        std::string AiFolder;
    };

    struct FolderReport {
        std::vector<std::string> Problems;
        int Levels = 0;  // level files looked at
    };

    // The playing field: portrait, centred on the origin (x across, z up the screen).
    static constexpr float FieldHalfWidth = 4.5f;
    static constexpr float FieldHalfDepth = 8.5f;
    // A soldier touching a building's hit box attacks it, target or not; a road must keep this
    // far from every building it does not end at (hit box, soldier, widest line offset).
    static constexpr float RoadClearance = 1.5f;
    // Buildings closer than this overlap their hit boxes and touch areas.
    static constexpr float MinBuildingSpacing = 2.0f;
    // Every fifth level is a boss level.
    static constexpr int BossEvery = 5;

    static constexpr const char* NormalCatalogue = "catalogue.json";
    static constexpr const char* BonusCatalogue = "bonus_catalogue.json";
    // The first-run tutorial level lives beside the catalogues but in neither of them.
    static constexpr const char* TutorialFile = "tutorial.json";

    // The problems of one parsed level; `file` names it in the messages.
    static std::vector<std::string> CheckLevel(const InGame::LevelFile& level, const std::string& file, Role role,
                                               const Options& options);
    // Every level file of the folder, both catalogues and the tutorial level.
    static FolderReport CheckFolder(const std::string& folder, const Options& options);
    // The opponent settings folder that goes with a levels folder (../settings/ai).
    static std::string AiFolderFor(const std::string& levelsFolder);
};

}  // namespace Korvane::Data
