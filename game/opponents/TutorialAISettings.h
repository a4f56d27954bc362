#pragma once
// The tutorial opponent's fixed strength, data/settings/tutorial_ai.json: it does not follow
// the human's upgrade levels like the opponents of ordinary levels.
#include <memory>
#include <string>

namespace engine {
class JsonView;
}

namespace Korvane::Data {

class TutorialAISettings {
public:
    float UnitsPerSecondDif() const { return _unitsPerSecondDif; }
    int BarracksLevels() const { return _barracksLevels; }
    int TurretLevels() const { return _turretLevels; }
    int MagicTowerLevels() const { return _magicTowerLevels; }
    float CastleUnitsPerSecond() const { return _castleUnitsPerSecond; }
    int CastleMaxCapacity() const { return _castleMaxCapacity; }

    static std::string DefaultFile();
    // Every key is required and no other allowed; throws engine::DataError naming the file,
    // the JSON path and the problem.
    static TutorialAISettings FromJson(const engine::JsonView& view);
    static TutorialAISettings LoadFile(const std::string& file);
    static std::shared_ptr<TutorialAISettings> LoadAsset(const std::string& file);
    // The first loaded asset; when none is loaded, the shipped file (the values written here
    // when that cannot be read, with one logged line).
    static const TutorialAISettings& Shared();

private:
    float _unitsPerSecondDif = 0.0f;
    int _barracksLevels = 1;
    int _turretLevels = 1;
    int _magicTowerLevels = 1;
    float _castleUnitsPerSecond = 1.0f;
    int _castleMaxCapacity = 40;
};

}  // namespace Korvane::Data
