/*
 * Builds the consent dialog in code: a full-size root with a backdrop and a centred card that
 * carries an icon, two texts and three buttons. Create wires the buttons to the view's callback
 * members, which are looked up at the moment of the click, so the owner can set or replace them
 * after Create has returned. The view comes back inactive, and showing it is up to the caller.
 */
#include "game/interface/GdprView.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

using UI::UiKit;

GdprView* GdprView::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "GdprView");
    root->Stretch();
    engine::RectTransform* backdrop = UiKit::Panel(root, "Backdrop", "backdrop");
    backdrop->Stretch();

    engine::RectTransform* dialog = UiKit::Panel(root, "Dialog", "dialog");
    dialog->Place({0.5f, 0.5f}, {0, 0}, {940, 1500});
    RectOf(UiKit::Icon(dialog, "Shield", "Tower.ShieldTower"))->Place({0.5f, 1.0f}, {0, -150}, {200, 200});
    RectOf(UiKit::Label(dialog, "Title", "heading", "UI.Consent.Title"))->Place({0.5f, 1.0f}, {0, -330}, {820, 110});
    engine::Text* body = UiKit::Label(dialog, "Body", "body", "UI.Consent.Body");
    RectOf(body)->Place({0.5f, 1.0f}, {0, -690}, {820, 560});

    // The view must exist before the buttons, since their click handlers capture its pointer.
    auto* view = root->gameObject().AddComponent<GdprView>();
    engine::Button* privacy = UiKit::Button(dialog, "PrivacyButton", "ghost", "UI.Consent.Privacy");
    // One link a row: translations run long.
    RectOf(privacy)->Place({0.5f, 0.0f}, {0, 440}, {760, 90});
    privacy->OnClick.AddListener([view] {
        // An unset callback turns the click into a no-op; calling an empty std::function would
        // throw.
        if (view->OnPrivacy) view->OnPrivacy();
    });
    engine::Button* terms = UiKit::Button(dialog, "TermsButton", "ghost", "UI.Consent.Terms");
    RectOf(terms)->Place({0.5f, 0.0f}, {0, 345}, {760, 90});
    terms->OnClick.AddListener([view] {
        if (view->OnTerms) view->OnTerms();
    });
    engine::Button* accept = UiKit::Button(dialog, "AcceptButton", "primary", "UI.Consent.Accept", "Check");
    RectOf(accept)->Place({0.5f, 0.0f}, {0, 165}, {640, 180});
    accept->OnClick.AddListener([view] {
        if (view->OnAccept) view->OnAccept();
    });

    UiKit::View(root);
    root->gameObject().SetActive(false);
    return view;
}

}  // namespace Korvane::InGame
