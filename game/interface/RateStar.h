#pragma once
// One star of the rating prompt: a press gives the prompt this star's rating; the fill shows
// while the chosen rating reaches it.
#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class RectTransform;
class UiImage;
}  // namespace engine

namespace Korvane::InGame::UI {

class RateController;

class RateStar : public engine::Component {
public:
    static RateStar* Create(engine::RectTransform* parent, int rating);

    int RatingOnClick = 1;
    void Initialize(RateController* rateController);
    void SetFilling(bool fill);
    bool Filled() const;
    void OnClick();

private:
    engine::Ref<engine::UiImage> _fillImage;
    engine::Ref<RateController> _rateController;
};

}  // namespace Korvane::InGame::UI
