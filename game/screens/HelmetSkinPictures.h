#pragma once
// The pictures on the helmet shop's cards: every skin's helmet drawn from the front in its
// own colours and shape, registered in the sprite table under the skin's TextureInShop name.
namespace Korvane::InGame::UI {

class HelmetSkinPictures {
public:
    // Registers a picture for every skin of the catalogue that names one and has none yet.
    static void RegisterAll();
};

}  // namespace Korvane::InGame::UI
