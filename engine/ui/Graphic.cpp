/*
 * Multiplies a colour by the state tint and fades it by group alpha.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color8 Graphic::DrawColor(engine::Color c, float groupAlpha) const {
    return Color8::From({c.r * _stateTint.r, c.g * _stateTint.g, c.b * _stateTint.b, c.a * _stateTint.a * groupAlpha});
}

}  // namespace engine
