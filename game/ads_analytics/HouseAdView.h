#pragma once
// Draws the desktop's house ads on a canvas of their own above every other panel: the
// full-screen ad (title, a picture of the game, its countdown, and once the countdown is
// over a close button) and the banner strip at the bottom of the screen. It only shows
// what the house-ad provider has on screen and passes the player's taps back to it:
// "AdClickButton" (the picture) is a click, "AdCloseButton" the close.
//
//   HouseAdView::Create(scene);   // once, after DesktopAdsServices::Install
#include "game/interface/UIPanel.h"

namespace engine {
class Button;
class Canvas;
class DesktopAdProvider;
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Korvane::InGame::UI {

class HouseAdView : public UIPanel {
public:
    static constexpr int SortingOrder = 1000;
    // The banner strip's height in reference units: screens keep their bottom buttons above it.
    static constexpr float BannerHeight = 190.0f;

    static HouseAdView* Create(engine::Scene& scene);

    // The view follows the provider; showing or hiding it by hand changes nothing.
    bool IsShown() const override;
    bool BannerShown() const;
    // Where the view takes its ads from; by default the installed advertising service when
    // it is the house-ad provider.
    void SetProvider(engine::DesktopAdProvider* provider) { _provider = provider; }

protected:
    void Update() override;

private:
    void Build(engine::RectTransform* root);
    void BuildFullScreen(engine::RectTransform* root);
    void BuildPicture(engine::RectTransform* card);
    void BuildBanner(engine::RectTransform* root);
    void Refresh();
    engine::DesktopAdProvider* Provider() const;

    engine::DesktopAdProvider* _provider = nullptr;
    engine::GameObject* _fullScreen = nullptr;
    engine::GameObject* _banner = nullptr;
    engine::Text* _kind = nullptr;
    engine::Text* _countdownNumber = nullptr;
    engine::Text* _countdownCaption = nullptr;
    engine::GameObject* _countdown = nullptr;
    engine::Text* _rewardEarned = nullptr;
    engine::Button* _close = nullptr;
};

}  // namespace Korvane::InGame::UI
