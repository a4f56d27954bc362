/*
 * Gives order kinds and steps their short text names. The switches have no default, so a value
 * outside the enum falls through to "send" or "before-frame".
 */
#include "game/battle/Order.h"

namespace Korvane::InGame {

const char* ToString(OrderKind kind) {
    switch (kind) {
        case OrderKind::Send: return "send";
        case OrderKind::Boost: return "boost";
        case OrderKind::Freeze: return "freeze";
        case OrderKind::ForceSend: return "force";
    }
    return "send";
}

const char* ToString(OrderStep step) {
    switch (step) {
        case OrderStep::BeforeFrame: return "before-frame";
        case OrderStep::Input: return "input";
        case OrderStep::Opponent: return "opponent";
    }
    return "before-frame";
}

}  // namespace Korvane::InGame
