#pragma once
// The human's side played by the opponent logic, the way `sim --autoplay` plays it: while
// enabled, it takes the human's turn in every running, unpaused match whose input is open;
// its orders are queued for the match's next input step, where the finger's orders go too. Each level gets a fresh player. The demo and the
// script driver switch it on and off (SetEnabled); off, the match is the finger's again.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Korvane::InGame {
class Map;
class SimpleAI;
}  // namespace Korvane::InGame

namespace Korvane::Managers {

class Autoplayer : public engine::Component {
public:
    Autoplayer();
    ~Autoplayer() override;

    // The scene's autoplayer; made, switched off, when there is none yet.
    static Autoplayer* In(engine::Scene& scene);

    // Send orders it handed to the match since it was made.
    int OrdersSent() const { return _ordersSent; }

protected:
    void Update() override;

private:
    std::unique_ptr<InGame::SimpleAI> _player;
    engine::Ref<InGame::Map> _map;  // the level _player was made for
    int _ordersSent = 0;
    // Its own draws: the battle's shared source stays as it would be with the finger playing.
    engine::Random _random{0x6175746f};
};

}  // namespace Korvane::Managers
