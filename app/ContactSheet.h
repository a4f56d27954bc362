#pragma once
// The contact sheet of the game's look: every icon at two sizes, every button style in its
// states, every panel and text style and a rich-text line, drawn off screen into
// `dir`/icons.png. `siegeroads demo --shots DIR` makes it after the battle screenshots.
#include <string>

namespace app {

// False (with the reason on standard error) when it cannot be drawn or written.
bool WriteContactSheet(const std::string& dir, const std::string& dataDir = {});

}  // namespace app
