#pragma once
// Short system toasts. Only phones have them; elsewhere the message goes to the log.
#include <string>

namespace Utility {

class ToastUtility {
public:
    static void ShowToastMessage(const std::string& message);
};

}  // namespace Utility
