#pragma once
// The state of a match as one number, taken every second of match time by a replay: every
// building's owner and soldier count in level order, then every soldier on the roads (in
// the map's order) with its owner and the exact bits of its ground position (x, z). Two
// runs of the same match agree on it bit for bit; the first second they do not is where a
// replay went another way.
#include <cstdint>

namespace Korvane::InGame {
class Map;
}

namespace Korvane::Replays {

std::uint64_t MatchStateHash(InGame::Map& map);

}  // namespace Korvane::Replays
