#pragma once
// Names of the sounds the game plays and of the two buses it mutes; they are the keys of
// the audio manager's sound library.

namespace Korvane::Scripts::Sounds {

struct SoundNames {
    static constexpr const char* Music = "Music";
    static constexpr const char* Click = "Click";
    static constexpr const char* Victory = "Victory";
    static constexpr const char* Defeat = "Defeat";
    static constexpr const char* Reward = "Reward";
    static constexpr const char* Sword = "SWORD_Hit";
    static constexpr const char* BuyUpgrade = "BuyUpgrade";
    static constexpr const char* OnSendingOfUnits = "OnSendingOfUnits";
    static constexpr const char* Freezing = "Freezing";

    // Buses: every sound effect, muted when sound is off; the music, muted when music is off.
    static constexpr const char* Bus_Effects = "Effects";
    static constexpr const char* Bus_Music = "Music";
};

}  // namespace Korvane::Scripts::Sounds
