#pragma once
// The decision clock of one building of a computer opponent.

namespace Korvane::InGame {

class AITimer {
public:
    // Seconds until the building may decide again; counts down by the frame time.
    float Timer = 0.0f;
    // Grows at each decision; a reinforcement is considered once it reaches 1.
    float ReinforceFactor = 0.0f;
    // Moves of the building since it last sent soldiers against the human.
    int MovesAfterRealPlayerConquest = 0;

    // Two moves at least since the last attack on the human.
    bool CanConquestRealPlayer() const { return MovesAfterRealPlayerConquest > 1; }
    bool CanReinforce() const { return ReinforceFactor >= 1.0f; }
};

}  // namespace Korvane::InGame
