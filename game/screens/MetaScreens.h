#pragma once
// The screens around the battles that spend the coins: the upgrade strip of the main menu
// (with the tower previews behind it) and the helmet shop. Built once with the interface and
// attached to their slots of the interface manager.
namespace engine {
class Scene;
}

namespace Korvane::InGame {

struct GameInterface;

void BuildMetaScreens(engine::Scene& scene, GameInterface& gameInterface);

}  // namespace Korvane::InGame
