#pragma once
// A replay: what it takes to play a finished match again, bit for bit, without a window.
// One JSON object (format "siegeroads-replay", version 1):
//   level     the level file (relative to the data folder when it lies in it), the FNV-1a
//             hash of its bytes, its number and the map skin it was played on
//   seed      the seed of the process; random the four words of the shared random source
//             the moment the match started
//   profile   what of the player's profile the battle reads: upgrade levels of barracks,
//             turret, magic, cannon and shield towers, and the helmet skin;
//             upgradedBeforeLevel the kinds bought just before the level (they do not yet
//             raise the opponents)
//   step      the fixed step of the match; ticks the scene's frames as runs of
//             [count, frame time, time scale, paused 0/1]
//   autoplay  true when the simulator's autoplayer played the human's side (sim --autoplay):
//             the replay runs it again before every frame, so its orders are not in the file
//   orders    the orders of the human's side (the opponents' are worked out again): the
//             scene frame of the match they came in (tick, from 0), the match frame, the
//             step of the frame ("before-frame", "input"), kind, player, sources, target, count
//   hashes    the match state (StateHash.h) at every second of match time: after the frame
//             in which the match frame reaches a multiple of 1/step
//   end       the result, where it was taken ("decision": in the frame the match was
//             decided; "stop": after the last frame, as a simulation with a time limit
//             stops), seconds, frames, the state hash and the battlefield as the simulator
//             prints it
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/battle/Order.h"
#include "game/common/EnvironmentType.h"

namespace Korvane::Replays {

struct ReplayTicks {
    int Count = 0;
    float FrameTime = 0;
    float TimeScale = 1;
    bool Paused = false;
    bool operator==(const ReplayTicks&) const = default;
};

struct ReplayOrder {
    int Tick = 0;  // scene frames of the match before the one it came in
    InGame::LoggedOrder Logged;
    bool operator==(const ReplayOrder&) const = default;
};

struct ReplayProfile {
    int Barracks = 1, Turret = 1, Magic = 1, Cannon = 1, Shield = 1;
    int Helmet = 1;
    bool operator==(const ReplayProfile&) const = default;
};

struct ReplayFile {
    static constexpr const char* Format = "siegeroads-replay";
    static constexpr int Version = 1;
    static constexpr std::uintmax_t MaxFileBytes = 64 * 1024 * 1024;

    std::string LevelFile;
    std::uint64_t LevelHash = 0;
    int LevelNumber = 0;
    int MapSkin = 1;
    std::uint64_t Seed = 1;
    std::array<std::uint64_t, 4> Random{};
    ReplayProfile Profile;
    std::vector<InGame::EnvironmentType> UpgradedBeforeLevel;
    float Step = 1.0f / 60.0f;
    bool Autoplay = false;
    std::vector<ReplayTicks> Ticks;
    std::vector<ReplayOrder> Orders;
    std::vector<std::uint64_t> Hashes;
    // "result", "at", "seconds", "frames", "hash", "buildings", "soldiers".
    nlohmann::ordered_json End = nlohmann::ordered_json::object();

    int TickCount() const;
    // Match frames between two state hashes.
    int FramesPerHash() const;

    nlohmann::ordered_json ToJson() const;
    // Throws engine::DataError naming `file` and what is wrong.
    static ReplayFile FromJson(const nlohmann::json& json, const std::string& file);
    // Written whole or not at all (a temporary file renamed over it); false with the reason.
    bool Write(const std::string& path, std::string* error = nullptr) const;
    // One message for a file that is missing, cut short, damaged, of another version or no
    // replay at all (engine::DataError).
    static ReplayFile Read(const std::string& path);
};

}  // namespace Korvane::Replays
