#include "game/flow/MapSkinManager.h"

namespace Korvane::Managers {

void MapSkinManager::OnAwake() {
    if (!_skins.empty()) return;
    InGame::SkinInformation meadow;
    meadow.SkinId = 1;
    meadow.SkinName = "Meadow";
    meadow.LevelMaterial = engine::MakeMaterial("MeadowGround", {0.47f, 0.69f, 0.36f, 1.0f});
    meadow.RangeUIColor = {1.0f, 1.0f, 1.0f, 0.35f};
    _skins.push_back(std::move(meadow));
}

const InGame::SkinInformation* MapSkinManager::GetSkinById(int skinId) const {
    for (const auto& s : _skins)
        if (s.SkinId == skinId) return &s;
    return _skins.empty() ? nullptr : &_skins.front();
}

}  // namespace Korvane::Managers
