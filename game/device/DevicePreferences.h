#pragma once
// The device's own settings, kept in preferences.json next to the save file rather than in
// the profile record (whose layout is fixed): today the colour-blind-safe owner colours,
// {"ColourBlindPalette": true}, and the analytics switch, {"Analytics": false}. A write keeps
// every key it does not know.
#include <string>
#include <string_view>

namespace Utility {

class DevicePreferences {
public:
    // Off until the player switches it on. Read from the file once per save folder.
    static bool ColourBlindPalette();
    // Saves the choice at once; false (and one logged warning) when the file cannot be written.
    static bool SetColourBlindPalette(bool on);
    static std::string FilePath();
    // Any on/off key of the file: its value, or `fallback` when it is missing or not a
    // boolean. Read from the file once per save folder and key.
    static bool Flag(std::string_view key, bool fallback);
    // Saves one key at once, keeping every other key of the file.
    static bool SetFlag(std::string_view key, bool on);
    // Forgets what was read, so the next read goes to the file again (tests).
    static void Reset();
};

}  // namespace Utility
