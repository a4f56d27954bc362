/*
 * Shows queued messages one at a time. Show adds to the queue and starts it when idle; Update
 * counts _left down and calls Next, which takes the next message or hides the pill. A positive
 * _left is the one sign that a message is up. BuildToast connects the panel to ToastUtility, and
 * OnDestroy disconnects it.
 */
#include "game/interface/ToastPanel.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiView.h"
#include "game/device/ToastUtility.h"
#include "game/interface/GameInterface.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

using UI::UiKit;

ToastPanel* ToastPanel::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Panel(parent, "ToastPanel", "pill");
    root->Place({0.5f, 0.0f}, {0, 280}, {1000, 240});
    engine::Text* text = UiKit::Text(root, "ToastText", "body");
    RectOf(text)->Stretch(48, 24, 48, 24);
    auto* view = UiKit::View(root);
    view->animation = engine::UiView::Animation::Fade;
    auto* panel = root->gameObject().AddComponent<ToastPanel>();
    panel->_text = text;
    panel->_view = view;
    view->HideInstant();
    return panel;
}

void ToastPanel::Show(const std::string& message) {
    _queue.push_back(message);
    // Two messages sent together run one after the other: the first for 3.5 seconds, the second
    // starting when that has run out.
    if (_left <= 0) Next();
}

void ToastPanel::Next() {
    if (_queue.empty()) {
        _left = 0;
        _view->Hide();
        return;
    }
    _text->SetText(_queue.front());
    _queue.pop_front();
    _left = ShowSeconds;
    _view->Show();
}

void ToastPanel::Update() {
    if (_left <= 0) return;
    // On the unscaled clock: a paused match does not hold a message up.
    _left -= scene().time().unscaledDeltaTime;
    if (_left <= 0) Next();
}

void ToastPanel::OnDestroy() {
    // A newer game window may have attached its own panel already.
    if (_attached != this) return;
    _attached = nullptr;
    Utility::ToastUtility::SetDisplay(nullptr);
}

void BuildToast(engine::Scene& scene, GameInterface& gi) {
    (void)gi;
    engine::Canvas* canvas = UiKit::CreateCanvas(scene, "Toast", 30);
    ToastPanel* panel = ToastPanel::Create(canvas->rectTransform());
    ToastPanel::_attached = panel;
    // The display holds a Ref, so a message sent after the panel is gone is dropped.
    Utility::ToastUtility::SetDisplay([ref = engine::Ref<ToastPanel>(panel)](const std::string& message) {
        if (ToastPanel* p = ref.get()) p->Show(message);
    });
}

}  // namespace Korvane::InGame
