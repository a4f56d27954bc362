#pragma once
// The map skins (biomes) by id, and the main-menu scenery of each skin. The skins come from
// the database set here, else the first loaded skins asset, else one plain default skin, so
// a level always has a ground material and a range colour.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/common/Singleton.h"
#include "game/flow/MapSkinsDatabase.h"
#include "game/flow/SkinInformation.h"

namespace Korvane::Managers {

class MapSkinManager : public Plumwick::Base::Singleton<MapSkinManager> {
public:
    // The scenery shown behind the main menu while a skin is in use.
    struct MainMenuObject {
        int SkinId = 1;
        engine::Ref<engine::GameObject> Objects;
    };

    // The skin with that id; the first skin when no skin has it (none with no skins at all).
    const InGame::SkinInformation* GetSkinById(int skinId) const;
    int GetSkinCount() const { return static_cast<int>(Skins().size()); }
    const std::vector<InGame::SkinInformation>& Skins() const;

    const Data::MapSkinsDatabase* SkinsDatabase() const;
    void SetSkinsDatabase(std::shared_ptr<const Data::MapSkinsDatabase> database) {
        _skinsDatabase = std::move(database);
    }
    // Uses exactly these skins (tools and tests).
    void SetSkins(std::vector<InGame::SkinInformation> skins);

    // The scenery of the first group for that skin, or none.
    engine::GameObject* GetMainMenuObjectById(int skinId) const;
    // Hides every scenery group.
    void DisableAllMenuObjects();
    // Hides every scenery group, then shows the one of that skin if there is one.
    void ShowMainMenuObjects(int skinId);
    std::vector<MainMenuObject>& SkinMainMenuObjects() { return _skinMainMenuObjects; }

private:
    std::shared_ptr<const Data::MapSkinsDatabase> _skinsDatabase;
    std::vector<MainMenuObject> _skinMainMenuObjects;
};

}  // namespace Korvane::Managers
