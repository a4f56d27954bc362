#pragma once
// The map skins (biomes) by id. Until a skin catalogue is loaded it serves one plain
// default skin, so a level always has a ground material and a range colour.
#include <memory>
#include <vector>

#include "game/common/Singleton.h"
#include "game/flow/SkinInformation.h"

namespace Korvane::Managers {

class MapSkinManager : public Plumwick::Base::Singleton<MapSkinManager> {
public:
    // The skin with that id; the first skin when no skin has it.
    const InGame::SkinInformation* GetSkinById(int skinId) const;
    int GetSkinCount() const { return static_cast<int>(_skins.size()); }
    void SetSkins(std::vector<InGame::SkinInformation> skins) { _skins = std::move(skins); }
    const std::vector<InGame::SkinInformation>& Skins() const { return _skins; }

protected:
    void OnAwake() override;

private:
    std::vector<InGame::SkinInformation> _skins;
};

}  // namespace Korvane::Managers
