#pragma once
// The device's own settings, kept in preferences.json next to the save file rather than in
// the profile record (whose layout is fixed): today the colour-blind-safe owner colours,
// {"ColourBlindPalette": true}. The analytics switch lives in the same file; a write keeps
// every key it does not know.
#include <string>

namespace Utility {

class DevicePreferences {
public:
    // Off until the player switches it on. Read from the file once per save folder.
    static bool ColourBlindPalette();
    // Saves the choice at once; false (and one logged warning) when the file cannot be written.
    static bool SetColourBlindPalette(bool on);
    static std::string FilePath();
    // Forgets what was read, so the next read goes to the file again (tests).
    static void Reset();
};

}  // namespace Utility
