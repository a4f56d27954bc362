#include "game/interface/EnvironmentUI.h"

namespace Korvane::InGame::UI {

void EnvironmentUI::SetMapBoostEnabled(bool enabled) { _mapBoostEnabled = enabled; }

}  // namespace Korvane::InGame::UI
