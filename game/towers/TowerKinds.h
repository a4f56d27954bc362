#pragma once
// Gives every building kind its own building class in the building templates. Called once
// before the first level is built (the level builder does it).
namespace Korvane::InGame {

struct TowerKinds {
    static void Register();
};

}  // namespace Korvane::InGame
