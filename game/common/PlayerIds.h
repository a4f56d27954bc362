#pragma once
// Owner ids with a meaning of their own. A level names owners by number: 0 is nobody (the
// grey buildings anyone may take), 1 the human, 2 and up the computer opponents.
namespace Korvane::InGame {

inline constexpr int NobodyPlayerId = 0;
inline constexpr int HumanPlayerId = 1;
// The first computer opponent (red): the only one in a level with a single opponent.
inline constexpr int FirstOpponentPlayerId = 2;

// A computer opponent's id (neither nobody nor the human).
constexpr bool IsOpponentPlayerId(int playerId) { return playerId >= FirstOpponentPlayerId; }

}  // namespace Korvane::InGame
