/*
 * Finds the look of a skin by its number and switches the matching menu scenery on or off. Skin
 * lookups go through Skins(), which chooses its list afresh on every call, so a database set or
 * loaded later counts from the next lookup. The menu objects are a separate list, tied to the
 * skins by nothing but the id.
 */
#include "game/flow/MapSkinManager.h"

#include "engine/core/Assets.h"
#include "game/common/SingletonAsset.h"

namespace Korvane::Managers {

namespace {

// The look of a level when no skins were loaded at all.
const std::vector<InGame::SkinInformation>& DefaultSkins() {
    // Built on the first call and then kept, so references and pointers into it that Skins() and
    // GetSkinById() hand out stay valid.
    static const std::vector<InGame::SkinInformation> skins = [] {
        InGame::SkinInformation meadow;
        meadow.SkinId = 1;
        meadow.SkinName = "Meadow";
        meadow.LevelMaterial = engine::MakeMaterial("MeadowGround", {0.47f, 0.69f, 0.36f, 1.0f});
        meadow.RangeUIColor = {1.0f, 1.0f, 1.0f, 0.35f};
        return std::vector<InGame::SkinInformation>{meadow};
    }();
    return skins;
}

}  // namespace

// Can differ from what Skins() reads: a loaded database without skins is returned here, while
// Skins() passes over it for the default list.
const Data::MapSkinsDatabase* MapSkinManager::SkinsDatabase() const {
    if (_skinsDatabase) return _skinsDatabase.get();
    return Plumwick::Base::SingletonAsset<Data::MapSkinsDatabase>::Instance();
}

const std::vector<InGame::SkinInformation>& MapSkinManager::Skins() const {
    // A database set on the manager is used as it is, even empty; a loaded one only with skins.
    if (_skinsDatabase) return _skinsDatabase->Skins;
    const Data::MapSkinsDatabase* loaded = Plumwick::Base::SingletonAsset<Data::MapSkinsDatabase>::Instance();
    return loaded && !loaded->Skins.empty() ? loaded->Skins : DefaultSkins();
}

// Puts a new database in place rather than editing the old one, which is held as const and may
// have other owners. Pointers from an earlier GetSkinById() die with the old database.
void MapSkinManager::SetSkins(std::vector<InGame::SkinInformation> skins) {
    auto database = std::make_shared<Data::MapSkinsDatabase>();
    database->Skins = std::move(skins);
    _skinsDatabase = std::move(database);
}

const InGame::SkinInformation* MapSkinManager::GetSkinById(int skinId) const {
    const auto& skins = Skins();
    for (const auto& s : skins)
        if (s.SkinId == skinId) return &s;
    // With skins 1 to 3, id 7 ends up here and yields skin 1. Null comes only from a database that
    // was set empty, as the default list has one skin.
    return skins.empty() ? nullptr : &skins.front();
}

engine::GameObject* MapSkinManager::GetMainMenuObjectById(int skinId) const {
    for (const auto& m : _skinMainMenuObjects)
        if (m.SkinId == skinId) return m.Objects.get();
    return nullptr;
}

void MapSkinManager::DisableAllMenuObjects() {
    for (auto& m : _skinMainMenuObjects)
        if (engine::GameObject* o = m.Objects.get()) o->SetActive(false);
}

void MapSkinManager::ShowMainMenuObjects(int skinId) {
    // Hiding first means a skin without scenery leaves nothing on show, not the previous skin's
    // island.
    DisableAllMenuObjects();
    if (engine::GameObject* o = GetMainMenuObjectById(skinId)) o->SetActive(true);
}

}  // namespace Korvane::Managers
