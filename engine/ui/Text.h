#pragma once
// A text element of the interface: the string it shows. Layout, fonts and the rich-text
// subset come with the interface toolkit; labels that only set the string need no more.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Text : public Component {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text);

private:
    std::string _text;
};

}  // namespace engine
