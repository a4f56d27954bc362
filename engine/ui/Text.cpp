#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string text) { _text = std::move(text); }

}  // namespace engine
