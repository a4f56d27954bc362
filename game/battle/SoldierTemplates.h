#pragma once
// Soldier templates: the figure every soldier is (contact box on the unit layer, a body in
// its owner's materials, a head with a helmet), with the helmet shaped and coloured by a
// helmet skin's look. Each helmet skin gets its own template from its look.
#include <functional>
#include <string>

#include "engine/core/Template.h"
#include "game/battle/HelmetLook.h"

namespace engine {
class GameObject;
}

namespace Korvane::Data {
class PlayersInformation;
}

namespace Korvane::InGame {

class TestFollower;

class SoldierTemplates {
public:
    // Adds the soldier component to a new soldier object (a TestFollower unless told otherwise).
    using SoldierFactory = std::function<TestFollower*(engine::GameObject& root)>;

    // A soldier wearing that helmet. The look's materials are made once, here, and shared
    // by every soldier the template builds; `factory` picks the kind of soldier.
    static engine::Template ForLook(const Data::HelmetLook& look, std::string name = "Soldier",
                                    SoldierFactory factory = {});
    // Gives every skin of the catalogue the template of its look (keeping its authored name).
    static void BindSkinTemplates(Data::PlayersInformation& players);

    // The helmet pieces, added under `helmet` (a unit sphere seen from its own centre):
    // the cap in the helmet colour and the shape's extras in the plume colour.
    static void BuildHelmet(engine::GameObject& helmet, const Data::HelmetLook& look);

    // The spark where two soldiers meet, given to every soldier built from now on (the
    // played game sets it; the simulator has none).
    static void SetFightEffect(engine::Template effect);
};

}  // namespace Korvane::InGame
