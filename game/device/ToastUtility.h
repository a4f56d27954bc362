#pragma once
// Short toasts: the one way the game tells the player something in passing. Phones show the
// system's toast; elsewhere the message goes to the log and, once the game window has
// attached one, to the window's own toast panel. Messages sent before a panel is attached
// wait for it.
#include <functional>
#include <string>

namespace Utility {

class ToastUtility {
public:
    using Display = std::function<void(const std::string&)>;

    static void ShowToastMessage(const std::string& message);
    // The game window's toast panel; null detaches it (messages wait again).
    static void SetDisplay(Display display);
};

}  // namespace Utility
