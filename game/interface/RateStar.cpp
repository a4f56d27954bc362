/*
 * Makes one star out of a button with an empty picture and a filled one on top, and forwards
 * presses to the prompt. The star does not light itself: OnClick passes its rating to
 * RateController::SetRating, which calls SetFilling on the whole row.
 */
#include "game/interface/RateStar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/interface/RateController.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

RateStar* RateStar::Create(engine::RectTransform* parent, int rating) {
    // A button without a face: the star pictures are its look.
    engine::Button* button = UiKit::Button(parent, "Star" + std::to_string(rating), "ghost", "");
    engine::RectTransform* rect = RectOf(button);
    if (auto* face = button->gameObject().GetComponent<engine::UiImage>()) face->SetColor({1, 1, 1, 0});
    RectOf(UiKit::Icon(rect, "Empty", "StarEmpty"))->Stretch();
    engine::UiImage* fill = UiKit::Icon(rect, "Fill", "Star");
    RectOf(fill)->Stretch();
    // Sits on the button's own object, so RectOf(star) gives the prompt the rect it places.
    auto* star = rect->gameObject().AddComponent<RateStar>();
    star->RatingOnClick = rating;
    star->_fillImage = fill;
    button->OnClick.AddListener([star] { star->OnClick(); });
    star->SetFilling(false);
    return star;
}

// Runs on each showing of the prompt, which also clears the fill left from the last one.
void RateStar::Initialize(RateController* rateController) {
    _rateController = rateController;
    SetFilling(false);
}

void RateStar::SetFilling(bool fill) {
    if (engine::UiImage* f = _fillImage.get()) f->gameObject().SetActive(fill);
}

// Reads the picture's active flag, the only place the fill state is kept.
bool RateStar::Filled() const {
    const engine::UiImage* f = _fillImage.get();
    return f && f->gameObject().activeSelf();
}

void RateStar::OnClick() {
    if (RateController* prompt = _rateController.get()) prompt->SetRating(RatingOnClick);
}

}  // namespace Korvane::InGame::UI
