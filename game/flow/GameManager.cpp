#include "game/flow/GameManager.h"

namespace Korvane::Managers {

void GameManager::OnMapCompleted(bool win, bool bonusLevel) {
    auto listeners = _completionListeners;
    for (auto& l : listeners) l(win, bonusLevel);
}

}  // namespace Korvane::Managers
