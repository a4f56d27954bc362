#pragma once
// Soldier skins: the catalogue entries of the helmet shop, each with the soldier model and
// the soldier materials per player id.
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/battle/HelmetLook.h"
#include "game/battle/PlayerInformation.h"

namespace Korvane::InGame {

enum class SkinRarity : int { Common = 0, Epic = 1 };

}  // namespace Korvane::InGame

namespace Korvane::Data {

struct MaterialsByPlayerId {
    int PlayerId = 0;
    // Entry 0 dresses the soldier's body, entry 1 colours its fight effect.
    MaterialList Materials;
    std::string EditorName() const { return "Player " + std::to_string(PlayerId); }
};

class PlayerHelmetSkinInformation {
public:
    int Id() const { return _id; }
    const std::string& SkinName() const { return _name; }
    InGame::SkinRarity Rarity() const { return _rarity; }
    const std::vector<MaterialsByPlayerId>& Materials() const { return _materials; }
    // The soldier model of the skin; its name is the authored template name, and the build
    // function is bound by whoever owns the soldier templates.
    const engine::Template& UnitTemplate() const { return _unitTemplate; }
    const std::string& TextureInShop() const { return _textureInShop; }
    // The helmet the soldier template of this skin is built with.
    const HelmetLook& Look() const { return _look; }

    // Authoring (the loader, tools and tests).
    void SetId(int id) { _id = id; }
    void SetSkinName(std::string name) { _name = std::move(name); }
    void SetRarity(InGame::SkinRarity rarity) { _rarity = rarity; }
    std::vector<MaterialsByPlayerId>& MutableMaterials() { return _materials; }
    engine::Template& MutableUnitTemplate() { return _unitTemplate; }
    void SetTextureInShop(std::string sprite) { _textureInShop = std::move(sprite); }
    void SetLook(HelmetLook look) { _look = std::move(look); }

    static PlayerHelmetSkinInformation FromJson(const engine::JsonView& view);

private:
    int _id = 1;
    std::string _name;
    InGame::SkinRarity _rarity = InGame::SkinRarity::Common;
    std::vector<MaterialsByPlayerId> _materials;
    engine::Template _unitTemplate;
    std::string _textureInShop;
    HelmetLook _look;
};

}  // namespace Korvane::Data
