#pragma once
// The kinds that act on their own every frame (shoot, slow, pay out) act phase by phase: every
// building of one phase before any of the next, each phase in building-list order. So an arrow
// tower's mark is seen by every cannon in the same frame, and the cannons draw from the shared
// random source in a fixed order. A new kind takes a phase of its own.
namespace Korvane::InGame {

enum class ActPhase : int { None = -1, Arrows, Cannons, Slows, Mines, Count };

}  // namespace Korvane::InGame
