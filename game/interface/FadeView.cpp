/*
 * Builds the cover as a stretched panel under the given parent, with the title label a little
 * above the middle and the loading icon below it. The fade and its 0.4 hide duration are set on
 * the panel's view, and the component is added last and returned.
 */
#include "game/interface/FadeView.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiView.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

using UI::UiKit;

FadeView* FadeView::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Panel(parent, "FadeView", "cover");
    root->Stretch();
    engine::Text* title = UiKit::Label(root, "Title", "title", "UI.Game.Title");
    RectOf(title)->Place({0.5f, 0.55f}, {0, 0}, {1000, 220});
    engine::UiImage* spinner = UiKit::Icon(root, "Loading", "Loading");
    RectOf(spinner)->Place({0.5f, 0.42f}, {0, 0}, {120, 120});
    auto* view = UiKit::View(root);
    view->animation = engine::UiView::Animation::Fade;
    view->HideDuration = 0.4f;
    return root->gameObject().AddComponent<FadeView>();
}

}  // namespace Korvane::InGame
