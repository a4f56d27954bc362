#pragma once
// The gold mines' design data, data/settings/gold_mine.json: how many soldiers a mine holds
// and, per mine level, the starting stock and the payout by the number of soldiers inside.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class JsonView;
}

namespace Korvane::Data {

// What a mine does while it holds one particular number of soldiers.
struct ValuesPerCapacity {
    float GoldPerSecond = 1.0f;    // payout rate, coins per second
    int AnimationGoldPerTick = 1;  // coins shown per animation tick
    float AnimationSpeed = 1.0f;   // animation ticks per second
};

// One mine level.
struct GoldMineLevelInfo {
    int Level = 1;
    int MaxGold = 0;                        // coins in the mine at level start
    std::vector<ValuesPerCapacity> Values;  // entry c - 1 applies with c soldiers inside
};

class GoldMineSettings {
public:
    // Capacities above this many soldiers pay like this many.
    static constexpr int MaxCapacityRow = 20;

    GoldMineSettings() = default;
    GoldMineSettings(int mineCapacity, std::vector<GoldMineLevelInfo> levels)
        : _mineCapacity(mineCapacity), _goldMineLevels(std::move(levels)) {}

    int MineCapacity() const { return _mineCapacity; }
    const std::vector<GoldMineLevelInfo>& GoldMineLevels() const { return _goldMineLevels; }

    // The file shipped with the game.
    static std::string DefaultFile();
    // Every key is required and no other is allowed; throws engine::DataError naming the
    // file, the JSON path and the problem.
    static GoldMineSettings FromJson(const engine::JsonView& view);
    static GoldMineSettings LoadFile(const std::string& file);
    // Loads a file and registers the result as a settings asset (throws engine::DataError).
    static std::shared_ptr<GoldMineSettings> LoadAsset(const std::string& file);
    // As LoadAsset, without throwing: the one-line problem, or nothing when it loaded.
    static std::optional<std::string> TryLoadAsset(const std::string& file);
    // The first loaded asset. When none is loaded yet, the shipped file is loaded and
    // registered; a file that cannot be used is logged once and leaves none.
    static const GoldMineSettings* Shared();

private:
    int _mineCapacity = 20;
    std::vector<GoldMineLevelInfo> _goldMineLevels;
};

}  // namespace Korvane::Data
