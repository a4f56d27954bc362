#pragma once
// The rich-text markup the interface texts understand, turned into runs of one style each:
//
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=white> ... </color>
//   <size=40> (reference units) <size=120%> (of the text's own size) <size=+8> ... </size>
//   <b> ... </b>   <i> ... </i>   <br> and '\n' (line breaks)
//   <sprite name=HC_CoinIconShiny> or <sprite name="X">: an inline picture (SpriteTable)
//
// Tags nest; a closing tag ends the innermost open one of its kind and one with nothing open
// is dropped. Tag names and colour names are case-insensitive. Anything that is not a
// well-formed tag of this list (an unknown tag, a bad colour or size, a lone '<') is shown
// as the characters it is. A tag's colour replaces the text colour; the text colour's
// alpha still applies, so fading a text fades its coloured parts too.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextStyle {
    float size = 36;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    enum class Kind : std::uint8_t { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;  // Text: UTF-8 without line breaks; Sprite: the sprite's name
    TextStyle style;

    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // With `rich` false the markup is plain text (only '\n' breaks lines).
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base, bool rich = true);
    // The text without its tags (sprites dropped, breaks as '\n').
    static std::string StripTags(std::string_view text);
    // A named colour of the markup ("white", "yellow", ...), or a #hex colour.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
