#pragma once
// The game window's toast: a pill near the bottom with one short message, shown for a few
// seconds above every other panel. Messages arriving while one shows wait their turn.
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class RectTransform;
class Text;
class UiView;
}  // namespace engine

namespace Korvane::InGame {

struct GameInterface;

class ToastPanel : public engine::Component {
public:
    static constexpr float ShowSeconds = 3.5f;

    static ToastPanel* Create(engine::RectTransform* parent);
    void Show(const std::string& message);
    bool IsShowing() const { return _left > 0; }

    void Update() override;
    void OnDestroy() override;

private:
    friend void BuildToast(engine::Scene& scene, GameInterface& gi);
    void Next();

    // The panel ToastUtility shows on.
    static inline ToastPanel* _attached = nullptr;

    engine::Text* _text = nullptr;
    engine::UiView* _view = nullptr;
    std::deque<std::string> _queue;
    float _left = 0;
};

// Builds the toast's own canvas and makes it the desktop display of Utility::ToastUtility.
void BuildToast(engine::Scene& scene, GameInterface& gi);

}  // namespace Korvane::InGame
