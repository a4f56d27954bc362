#pragma once
// How one player id looks on the battlefield: its colours and the building materials of
// every kind by visual level (entry i is visual level i + 1).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

using MaterialList = std::vector<engine::MaterialPtr>;

class PlayerInformation {
public:
    int PlayerId() const { return _playerId; }
    engine::Color EnvironmentColor() const { return _environmentColor; }
    engine::Color MapProgressionColor() const { return _mapProgressionColor; }
    // Castles by visual level; the first entry is the fallback material of every kind.
    const MaterialList& BarracksMaterials() const { return _barracksMaterials; }
    const MaterialList& TurretMaterial() const { return _turretMaterial; }
    const MaterialList& MagicMaterials() const { return _magicMaterials; }
    const MaterialList& CannonMaterials() const { return _cannonMaterials; }
    const MaterialList& BossTowerMaterials() const { return _bossTowerMaterials; }
    const MaterialList& GoldMineMaterials() const { return _goldMineMaterials; }
    const MaterialList& ShieldTowerMaterials() const { return _shieldTowerMaterials; }
    const engine::MaterialPtr& KnightMaterial() const { return _knightMaterial; }
    bool EnableDoorLight() const { return _enableDoorLight; }
    // Label of the entry in authoring tools: "Player Info 2".
    std::string EditorName() const { return "Player Info " + std::to_string(_playerId); }

    // Authoring (the loader, tools and tests); the battle only reads.
    void SetPlayerId(int id) { _playerId = id; }
    void SetEnvironmentColor(engine::Color c) { _environmentColor = c; }
    void SetMapProgressionColor(engine::Color c) { _mapProgressionColor = c; }
    MaterialList& MutableBarracksMaterials() { return _barracksMaterials; }
    MaterialList& MutableTurretMaterial() { return _turretMaterial; }
    MaterialList& MutableMagicMaterials() { return _magicMaterials; }
    MaterialList& MutableCannonMaterials() { return _cannonMaterials; }
    MaterialList& MutableBossTowerMaterials() { return _bossTowerMaterials; }
    MaterialList& MutableGoldMineMaterials() { return _goldMineMaterials; }
    MaterialList& MutableShieldTowerMaterials() { return _shieldTowerMaterials; }
    void SetKnightMaterial(engine::MaterialPtr m) { _knightMaterial = std::move(m); }
    void SetEnableDoorLight(bool enable) { _enableDoorLight = enable; }

    // One entry of the players file (throws engine::DataError).
    static PlayerInformation FromJson(const engine::JsonView& view);

    // Value readers shared by the players file: a colour is "#rrggbb" or "#rrggbbaa"; a
    // material is a colour or { "Name", "Color", "Emission", "Unlit" } (only "Color" required).
    static engine::Color ReadColor(const engine::JsonView& view);
    static engine::MaterialPtr ReadMaterial(const engine::JsonView& view);
    static MaterialList ReadMaterialList(const engine::JsonView& view);

private:
    int _playerId = 0;
    engine::Color _environmentColor{1, 1, 1, 1};
    engine::Color _mapProgressionColor{1, 1, 1, 1};
    MaterialList _barracksMaterials;
    MaterialList _turretMaterial;
    MaterialList _magicMaterials;
    MaterialList _cannonMaterials;
    MaterialList _bossTowerMaterials;
    MaterialList _goldMineMaterials;
    MaterialList _shieldTowerMaterials;
    engine::MaterialPtr _knightMaterial;
    bool _enableDoorLight = true;
};

}  // namespace Korvane::Data
