#pragma once
// A level catalogue: the normal levels or the bonus levels, in catalogue order. The queues
// name levels by their level number; the first pass through the normal levels follows this
// order. A catalogue file lists level files relative to its own folder:
//   { "format": 1, "levels": ["level_01.json", "level_02.json"] }
// Every listed file is read when the catalogue loads, so a missing or broken level surfaces
// at start-up with one message, not when the player reaches it.
#include <memory>
#include <string>
#include <vector>

#include "game/battle/LevelFile.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

class MapsList {
public:
    enum class Kind { Normal, Bonus };

    // One catalogue level: where it lives and the header fields the sequencing reads.
    struct LevelEntry {
        std::string File;
        int LevelNumber = 0;
        std::string MapName;
        bool BossLevel = false;
        bool InRandomRotation = true;
        bool BonusLevel = false;
        std::string BossLevelSprite;  // picture announcing the level when it is a boss level
        InGame::TutorialInMap TutorialInMap = static_cast<InGame::TutorialInMap>(0);
        int Reward = 100;
        // The parsed level; none for entries made by hand (tests, tools).
        std::shared_ptr<const InGame::LevelFile> Level;
    };

    static constexpr int CurrentFormat = 1;

    MapsList() = default;
    explicit MapsList(Kind kind, std::vector<LevelEntry> maps = {}) : _kind(kind), _maps(std::move(maps)) {}

    Kind CatalogueKind() const { return _kind; }
    const std::vector<LevelEntry>& Maps() const { return _maps; }
    // The first level with that number, or none.
    const LevelEntry* FindByLevelNumber(int levelNumber) const;
    // Level numbers in catalogue order.
    std::vector<int> LevelNumbers() const;

    // Appends a level (authoring and tests); no checks.
    void AddMap(LevelEntry entry) { _maps.push_back(std::move(entry)); }

    // The header fields of a parsed level.
    static LevelEntry EntryFor(std::string file, std::shared_ptr<const InGame::LevelFile> level);

    // `folder` is where the listed files are looked for. Throw engine::DataError.
    static MapsList FromJson(const engine::JsonView& view, Kind kind, const std::string& folder);
    static MapsList LoadFile(const std::string& file, Kind kind);
    // Loads a file and registers the result as a settings asset.
    static std::shared_ptr<MapsList> LoadAsset(const std::string& file, Kind kind);
    // The first loaded catalogue of that kind, or none.
    static const MapsList* FirstLoaded(Kind kind);

private:
    Kind _kind = Kind::Normal;
    std::vector<LevelEntry> _maps;
};

}  // namespace Korvane::Data
