#pragma once
// The look of any button that starts a rewarded video: greyed, with a spinning loading mark,
// while no video is ready, and usable the moment one is. Readiness is asked five times a
// second while the button is visible (canvas-group alpha above 0), and at once whenever the
// button is enabled.
//
//   auto* watch = AdButton::Create(panel, "WatchVideoButton", "primary", "UI.Victory.Multiply");
//   watch->Button()->OnClick.AddListener([] { ... ShowRewardedAd(...) ... });
//
// Unlike a plain first check, a first check that finds a video ready makes the button usable
// too, so a shop that enables its button by IsEnabled() never waits on a change that never comes.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class RectTransform;
class UiImage;
}  // namespace engine

namespace Korvane::InGame::UI {

class AdButton : public engine::Component {
public:
    static constexpr float CheckInterval = 0.2f;
    static constexpr float SpinSeconds = 2.5f;

    // A themed button with the video icon and a loading mark, wired up.
    static AdButton* Create(engine::RectTransform* parent, std::string name, std::string_view style,
                            std::string_view labelKey);
    // The same with a caption set by code ("X3").
    static AdButton* CreateWithText(engine::RectTransform* parent, std::string name, std::string_view style,
                                    std::string caption);

    // The parts of the button (the creation step): the background colour found now is the
    // one restored when a video is ready. The button component is the one on this object.
    void Initialize(engine::UiImage* buttonBackground, engine::Color disableColor, engine::UiImage* adIcon,
                    engine::Color disableAdIconColor, engine::RectTransform* loading);

    bool IsEnabled() const { return _isEnabled; }
    engine::Button* Button() const { return _button; }
    engine::RectTransform* LoadingMark() const { return _loading; }
    bool LoadingShown() const;

    void UpdateVisual();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The video icon's loading mark and the readiness checks on a made button.
    static AdButton* Wire(engine::Button* button);
    void ShowLoading(bool shown);
    bool Themed() const;

    engine::UiImage* _buttonBackground = nullptr;
    engine::Color _disableColor{0.55f, 0.57f, 0.6f, 1};
    engine::UiImage* _adIcon = nullptr;
    engine::Color _disableAdIconColor{0.8f, 0.8f, 0.8f, 0.6f};
    engine::RectTransform* _loading = nullptr;
    engine::Button* _button = nullptr;
    engine::Color _buttonBackgroundColor{1, 1, 1, 1};
    engine::Tween _tween;
    float _timer = 0;
    bool _isEnabled = false;
    bool _initialized = false;
    bool _checked = false;  // a readiness check has run since creation
};

}  // namespace Korvane::InGame::UI
