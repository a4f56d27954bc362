#pragma once
// What a side asks of the battle, as a plain value: every caller (the player's finger, the
// computer opponents, the autoplayer, the simulator's script, a replay) builds one and hands
// it to the match driver's one door (GameplayManager::Issue). Values can be logged, compared
// and written to a replay; buildings are named by their environment id.
#include <string>
#include <vector>

#include "game/common/PlayerIds.h"

namespace Korvane::InGame {

enum class OrderKind : int {
    Send = 0,       // half of each source's soldiers march to the target
    Boost = 1,      // the map boost of the human's side
    Freeze = 2,     // the enemies freeze
    ForceSend = 3,  // exactly Count soldiers from the one source, whoever owns it (scripted levels)
};

struct Order {
    OrderKind Kind = OrderKind::Send;
    int PlayerId = HumanPlayerId;  // the side that gives the order
    std::vector<int> Sources;      // environment ids (Send, ForceSend)
    int Target = -1;               // environment id (Send, ForceSend)
    int Count = 0;                 // ForceSend only

    static Order Send(int playerId, std::vector<int> sources, int target) {
        return {OrderKind::Send, playerId, std::move(sources), target, 0};
    }
    static Order ForceSend(int source, int target, int count) {
        return {OrderKind::ForceSend, NobodyPlayerId, {source}, target, count};
    }
    static Order Boost() { return {OrderKind::Boost, HumanPlayerId, {}, -1, 0}; }
    static Order Freeze() { return {OrderKind::Freeze, HumanPlayerId, {}, -1, 0}; }
    bool operator==(const Order&) const = default;
};

// Where in a frame an order was given. A replay gives it again at the same place, which is
// what keeps it exact: BeforeFrame is ahead of the scene's tick (the simulator's script and
// autoplay), Input is the match driver's input step (the finger, the window's autoplayer).
enum class OrderStep : int { BeforeFrame = 0, Input = 1, Opponent = 2 };

struct LoggedOrder {
    int Frame = 0;  // match frames played before it (frames while paused do not count)
    OrderStep Step = OrderStep::BeforeFrame;
    Order Value;
    bool operator==(const LoggedOrder&) const = default;
};

const char* ToString(OrderKind kind);
const char* ToString(OrderStep step);

}  // namespace Korvane::InGame
