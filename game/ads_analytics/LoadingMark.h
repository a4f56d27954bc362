#pragma once
// The "no video yet" mark: a ring of dots fading behind a bright one. The interface draws
// rects without rotation, so the mark reads its object's turn about the axis facing the
// viewer and places the dots by it: spinning the transform spins the mark.
#include "engine/ui/Graphic.h"

namespace Korvane::InGame::UI {

class LoadingMark : public engine::Graphic {
public:
    LoadingMark() { RaycastTarget = false; }
    int Dots = 8;
    void Draw(const engine::UiDrawArgs& args) override;
};

}  // namespace Korvane::InGame::UI
