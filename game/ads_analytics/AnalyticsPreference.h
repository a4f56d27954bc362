#pragma once
// The player's choice to send analytics or not. It lives in preferences.json next to the
// save file (not in the profile record, whose layout is fixed), as {"Analytics": true}.
// While it is off, no analytics event is reported at all.
#include <string>

namespace Korvane::AppMetricas {

class AnalyticsPreference {
public:
    // On unless the player switched it off. Read from the file once per save folder.
    static bool Enabled();
    // Saves the choice at once; false (and one logged warning) when the file cannot be written.
    static bool SetEnabled(bool enabled);
    static std::string FilePath();
    // Forgets what was read, so the next Enabled() reads the file again (tests).
    static void Reset();
};

}  // namespace Korvane::AppMetricas
