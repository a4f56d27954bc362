#pragma once
// The panels around a match's play and its end that GameInterface::Build leaves to this
// file: the restart button, the defeat screen's payout, the bonus level's screens and the
// in-match offers. Built once, after the coins counter and its payout exist.
namespace engine {
class Scene;
}

namespace Korvane::InGame {

struct GameInterface;

void BuildMatchPanels(engine::Scene& scene, GameInterface& gi);

}  // namespace Korvane::InGame
