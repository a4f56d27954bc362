#pragma once
// The game's icons, drawn from shape layers (no image files) and registered in the sprite
// table by name: coins, locks, the media and settings glyphs, stars, boosts, rewards and one
// picture for every tower kind. Glyphs (play, gear, close, ...) are white so a button or
// a label tints them; pictures (coin, star, gift, towers, ...) carry their own colours and a
// dark outline so they read on any background.
#include <string_view>
#include <vector>

namespace engine {
class SpriteTable;
}

namespace Korvane::InGame::UI {

class GameIcons {
public:
    // Every icon name RegisterAll puts into the table.
    static const std::vector<std::string_view>& Names();
    static void RegisterAll(engine::SpriteTable& table);
};

}  // namespace Korvane::InGame::UI
