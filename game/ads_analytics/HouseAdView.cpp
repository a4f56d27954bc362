/*
 * Draws the desktop provider's ads as a banner strip and a full-screen card with a picture, a
 * countdown, a reward line and a close button. Create builds all the widgets once; after that
 * Refresh copies the provider's state into them every frame, so the view holds no show state of
 * its own. Presses on the picture and the close button go back to the provider, which decides what
 * they do. The provider can be absent, and then both ads stay hidden.
 */
#include "game/ads_analytics/HouseAdView.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/DesktopAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads_analytics/DesktopAdsServices.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

namespace {

// A flat shape of the ad's picture at (x, y, w, h) from the bottom-left of its parent.
engine::UiImage* Shape(engine::RectTransform* parent, std::string name, engine::UiShape shape, float x, float y,
                       float w, float h, engine::Color color, float radius = 0) {
    // Anchor and pivot are both the lower left corner, so x and y are the shape's own lower left
    // corner inside the parent.
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    r->Place({0, 0}, {x, y}, {w, h}, {0, 0});
    auto* img = r->gameObject().AddComponent<engine::UiImage>();
    img->Shape = shape;
    img->CornerRadius = radius;
    img->SetColor(color);
    // Shapes let touches through; otherwise the ones lying on the picture would swallow presses
    // meant for its click button.
    img->RaycastTarget = false;
    return img;
}

// A castle of the game: two towers, a wall with its battlements, a gate and a flag.
void Castle(engine::RectTransform* p, float x, float y, float s) {
    // All measures are multiplied by s. At s = 1 the castle is 400 wide (the right tower starts at
    // 290 and is 110 wide) and 434 high up to the tip of the flag pole (264 + 170).
    const engine::Color wall{0.62f, 0.66f, 0.74f, 1}, tower{0.52f, 0.57f, 0.67f, 1}, dark{0.22f, 0.2f, 0.22f, 1};
    Shape(p, "Wall", engine::UiShape::Rect, x + 40 * s, y, 320 * s, 230 * s, wall);
    for (int i = 0; i < 5; ++i)
        Shape(p, "WallMerlon", engine::UiShape::Rect, x + (62 + 60 * i) * s, y + 230 * s, 34 * s, 34 * s, wall);
    // The towers come after the wall so that they cover its ends. The wall's first and last
    // merlons, at 62 and 302, disappear behind them, which leaves three in view.
    for (float tx : {0.0f, 290.0f}) {
        Shape(p, "Tower", engine::UiShape::Rect, x + tx * s, y, 110 * s, 340 * s, tower);
        // Three merlons of 30 at steps of 40 end at 80 + 30 = 110, flush with the tower's edge.
        for (int i = 0; i < 3; ++i)
            Shape(p, "TowerMerlon", engine::UiShape::Rect, x + (tx + 40.0f * static_cast<float>(i)) * s, y + 340 * s,
                  30 * s, 36 * s, tower);
        Shape(p, "Window", engine::UiShape::RoundedRect, x + (tx + 40) * s, y + 210 * s, 30 * s, 56 * s, dark, 12 * s);
    }
    Shape(p, "Gate", engine::UiShape::RoundedRect, x + 160 * s, y, 80 * s, 130 * s, dark, 36 * s);
    // The pole stands on the wall's middle merlon, whose top is at 230 + 34 = 264. The flag starts
    // at 204, the pole's right edge.
    Shape(p, "FlagPole", engine::UiShape::Rect, x + 196 * s, y + 264 * s, 8 * s, 170 * s, dark);
    Shape(p, "Flag", engine::UiShape::Rect, x + 204 * s, y + 374 * s, 90 * s, 56 * s, {0.2f, 0.45f, 0.95f, 1});
}

// Replaces the first "{0}" only. A translation without the placeholder is returned as it is, so a
// text that lacks it shows no number but does not fail.
std::string Formatted(std::string_view key, int value) {
    std::string text = engine::Services::Localization().GetText(key);
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

}  // namespace

HouseAdView* HouseAdView::Create(engine::Scene& scene) {
    engine::Canvas* canvas = UiKit::CreateCanvas(scene, "HouseAdCanvas", SortingOrder);
    auto* view = canvas->gameObject().AddComponent<HouseAdView>();
    view->Build(canvas->rectTransform());
    // Brings the new widgets in line with the provider at once; without it they would stay as
    // built until the first Update.
    view->Refresh();
    return view;
}

// A provider set on the view wins over the installed one. The installed one is looked up on each
// call, so replacing the advertising service needs no new view. The result may be null.
engine::DesktopAdProvider* HouseAdView::Provider() const {
    return _provider ? _provider : Plumwick::AppLovin::DesktopAdsServices::Provider();
}

void HouseAdView::Build(engine::RectTransform* root) {
    // The banner is built first so that the full-screen ad lies on top of it.
    BuildBanner(root);
    BuildFullScreen(root);
}

void HouseAdView::BuildFullScreen(engine::RectTransform* root) {
    engine::RectTransform* full = UiKit::Group(root, "HouseAd");
    full->Stretch();
    _fullScreen = &full->gameObject();

    // The cover stops every touch meant for the game underneath.
    engine::RectTransform* cover = UiKit::Panel(full, "AdCover", "cover");
    cover->Stretch();
    if (auto* img = cover->GetComponent<engine::UiImage>()) {
        // Square corners, because rounded ones would leave the game visible at the corners of the
        // screen.
        img->CornerRadius = 0;
        img->SetColor({0.03f, 0.05f, 0.1f, 0.96f});
    }

    engine::RectTransform* card = UiKit::Panel(full, "AdCard", "dialog");
    card->Place({0.5f, 0.5f}, {0, 40}, {960, 1800});

    // Created without a text; Refresh writes it, since it depends on the kind of show.
    _kind = UiKit::Text(card, "AdKind", "caption");
    _kind->gameObject().GetComponent<engine::RectTransform>()->Place({0, 1}, {50, -40}, {600, 60}, {0, 1});
    _kind->Alignment = engine::TextAnchor::MiddleLeft;
    _kind->FontSize = 40;
    _kind->SetColor({0.75f, 0.8f, 0.9f, 1});

    engine::Text* title = UiKit::Label(card, "AdTitle", "title", "UI.Ads.Title");
    title->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {0, -120}, {880, 130}, {0.5f, 1});
    title->FontSize = 96;
    title->Bold = true;

    BuildPicture(card);

    engine::Text* tagline = UiKit::Label(card, "AdTagline", "body", "UI.Ads.Tagline");
    tagline->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {0, -1215}, {860, 150}, {0.5f, 1});
    tagline->FontSize = 48;

    // The countdown: a badge with the seconds left and what happens when they run out.
    engine::RectTransform* countdown = UiKit::Group(card, "AdCountdown");
    // Takes the same place as the close button, 190 above the card's lower edge. Refresh switches
    // the two separately, the countdown by the time left and the button by CanClose.
    countdown->Place({0.5f, 0}, {0, 190}, {860, 170});
    _countdown = &countdown->gameObject();
    engine::RectTransform* badge = UiKit::Panel(countdown, "AdCountdownBadge", "badge");
    badge->Place({0, 0.5f}, {60, 0}, {150, 150}, {0, 0.5f});
    if (auto* img = badge->GetComponent<engine::UiImage>()) {
        img->Shape = engine::UiShape::Circle;
        img->SetColor({0.95f, 0.72f, 0.2f, 1});
    }
    _countdownNumber = UiKit::Text(badge, "AdCountdownNumber", "counter");
    _countdownNumber->gameObject().GetComponent<engine::RectTransform>()->Stretch();
    _countdownNumber->FontSize = 66;
    _countdownNumber->Bold = true;
    _countdownNumber->SetColor({0.15f, 0.1f, 0.05f, 1});
    _countdownCaption = UiKit::Text(countdown, "AdCountdownCaption", "body");
    // The badge ends at 60 + 150 = 210, so the caption starts 30 further on and fills the row up
    // to 240 + 620 = 860.
    _countdownCaption->gameObject().GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {240, 0}, {620, 150},
                                                                                 {0, 0.5f});
    _countdownCaption->Alignment = engine::TextAnchor::MiddleLeft;
    _countdownCaption->FontSize = 48;

    _rewardEarned = UiKit::Label(card, "AdRewardEarned", "heading", "UI.Ads.RewardEarned");
    _rewardEarned->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 380}, {860, 110});
    _rewardEarned->FontSize = 64;
    _rewardEarned->SetColor({1.0f, 0.84f, 0.3f, 1});

    _close = UiKit::Button(card, "AdCloseButton", "secondary", "UI.Ads.Close", "Close");
    _close->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 190}, {560, 160});
    // Refreshes straight after the close, so the card follows the provider's answer without
    // waiting for the next Update. The provider is looked up at the press, as it may have changed
    // since the button was built.
    _close->OnClick.AddListener([this] {
        if (auto* p = Provider()) p->Close();
        Refresh();
    });
}

void HouseAdView::BuildPicture(engine::RectTransform* card) {
    constexpr float W = 860, H = 900;
    engine::RectTransform* picture = card->CreateChild("AdClickButton");
    // Hangs 290 below the card's top and ends at 290 + 900 = 1190, just above the tagline at 1215.
    // A change of H has to move the tagline too.
    picture->Place({0.5f, 1}, {0, -290}, {W, H}, {0.5f, 1});
    auto* sky = picture->gameObject().AddComponent<engine::UiImage>();
    sky->Shape = engine::UiShape::RoundedRect;
    sky->CornerRadius = 36;
    sky->SetColor({0.55f, 0.8f, 0.97f, 1});
    auto* button = picture->gameObject().AddComponent<engine::Button>();
    button->PressedScale = 0.98f;
    // Only passes the click on. Whatever it changes in the show appears with the next Refresh.
    button->OnClick.AddListener([this] {
        if (auto* p = Provider()) p->Click();
    });

    Shape(picture, "Sun", engine::UiShape::Circle, 640, 690, 150, 150, {1.0f, 0.86f, 0.35f, 1});
    Shape(picture, "Cloud", engine::UiShape::RoundedRect, 90, 720, 230, 64, {1, 1, 1, 0.95f}, 32);
    Shape(picture, "Cloud", engine::UiShape::RoundedRect, 150, 752, 120, 70, {1, 1, 1, 0.95f}, 35);
    // The ground keeps the picture's round lower corners; a plain band squares its top.
    const engine::Color grass{0.42f, 0.69f, 0.33f, 1};
    Shape(picture, "Ground", engine::UiShape::RoundedRect, 0, 0, W, 330, grass, 36);
    Shape(picture, "GroundTop", engine::UiShape::Rect, 0, 200, W, 130, grass);
    // The road lines up with the gate: the castle stands at 230 and its gate begins 160 further
    // right, which is 390, and both are 80 wide. Moving the castle means moving the road and the
    // soldiers, whose centres are at 408 + 22 = 430.
    Shape(picture, "Road", engine::UiShape::Rect, 390, 0, 80, 300, {0.86f, 0.76f, 0.56f, 1});
    Castle(picture, 230, 300, 1.0f);
    // The player's soldiers march up the road to the gate; two defenders on the wall.
    for (int i = 0; i < 4; ++i)
        Shape(picture, "Soldier", engine::UiShape::Circle, 408, 20.0f + 70.0f * static_cast<float>(i), 44, 44,
              {0.22f, 0.47f, 0.96f, 1});
    for (float x : {300.0f, 480.0f})
        Shape(picture, "Defender", engine::UiShape::Circle, x, 562, 40, 40, {0.9f, 0.25f, 0.22f, 1});
    Shape(picture, "Sparkle", engine::UiShape::Star, 80, 450, 90, 90, {1.0f, 0.92f, 0.45f, 1});
    Shape(picture, "Sparkle", engine::UiShape::Star, 720, 420, 60, 60, {1.0f, 0.92f, 0.45f, 1});
}

void HouseAdView::BuildBanner(engine::RectTransform* root) {
    engine::RectTransform* banner = UiKit::Panel(root, "AdBanner", "strip");
    // The anchors span the parent's full width, so the 0 in SizeDelta means no difference from
    // that width and the banner follows the window. The pivot on the lower edge makes it grow
    // upwards from the bottom of the screen.
    banner->SetAnchors({0, 0}, {1, 0});
    banner->Pivot = {0.5f, 0};
    banner->AnchoredPosition = {0, 0};
    banner->SizeDelta = {0, BannerHeight};
    if (auto* img = banner->GetComponent<engine::UiImage>()) img->CornerRadius = 0;
    _banner = &banner->gameObject();
    // A small castle on a patch of sky, then the game's name and a line about it.
    engine::RectTransform* logo = banner->CreateChild("AdBannerLogo");
    logo->Place({0, 0.5f}, {30, 0}, {150, 150}, {0, 0.5f});
    auto* sky = logo->gameObject().AddComponent<engine::UiImage>();
    sky->Shape = engine::UiShape::RoundedRect;
    sky->CornerRadius = 24;
    sky->SetColor({0.55f, 0.8f, 0.97f, 1});
    // At 0.28 the castle is 112 wide and about 122 high, so from (20, 14) it stays inside the
    // logo's 150 square.
    Castle(logo, 20, 14, 0.28f);
    const engine::Color ink{0.12f, 0.14f, 0.2f, 1};
    engine::Text* name = UiKit::Label(banner, "AdBannerTitle", "heading", "UI.Ads.Title");
    // The text column starts 30 to the right of the logo, which ends at 180. The title's centre is
    // 34 above the middle and the tagline's 40 below it, which leaves a gap of 4 between their
    // boxes.
    name->gameObject().GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {210, 34}, {820, 80}, {0, 0.5f});
    name->Alignment = engine::TextAnchor::MiddleLeft;
    name->FontSize = 58;
    name->Bold = true;
    name->SetColor(ink);
    engine::Text* line = UiKit::Label(banner, "AdBannerTagline", "caption", "UI.Ads.BannerTagline");
    line->gameObject().GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {210, -40}, {820, 60}, {0, 0.5f});
    line->Alignment = engine::TextAnchor::MiddleLeft;
    line->FontSize = 40;
    line->SetColor({0.3f, 0.33f, 0.4f, 1});
    auto* tag = UiKit::Text(banner, "AdBannerTag", "caption", "Ad");
    tag->gameObject().GetComponent<engine::RectTransform>()->Place({1, 1}, {-20, -14}, {70, 44}, {1, 1});
    tag->FontSize = 30;
    tag->SetColor({0.45f, 0.48f, 0.55f, 1});
}

// Reads the state of the widget, not of the provider, so it can lag until the next Refresh. Before
// Build it is false.
bool HouseAdView::IsShown() const { return _fullScreen && _fullScreen->activeSelf(); }
bool HouseAdView::BannerShown() const { return _banner && _banner->activeSelf(); }

// The view polls; it registers no callbacks with the provider, so a show that starts or ends is
// noticed here.
void HouseAdView::Update() { Refresh(); }

void HouseAdView::Refresh() {
    engine::DesktopAdProvider* provider = Provider();
    // Borrowed from the provider and fetched anew in each Refresh, never stored, so no pointer to
    // a finished show is kept.
    const engine::HouseAdShow* show = provider ? provider->CurrentShow() : nullptr;
    if (_banner) {
        const bool banner = provider && provider->BannerVisible();
        // SetActive is called only on a change, not every frame.
        if (_banner->activeSelf() != banner) _banner->SetActive(banner);
        // The colour is read again while the banner is visible, so a new background takes effect
        // without rebuilding.
        if (banner)
            if (auto* img = _banner->GetComponent<engine::UiImage>()) img->SetColor(provider->BannerBackground());
    }
    if (!_fullScreen) return;
    if (_fullScreen->activeSelf() != (show != nullptr)) _fullScreen->SetActive(show != nullptr);
    // Past this point the provider cannot be null, because the show came from it.
    if (!show) return;

    const bool rewarded = show->Kind == engine::HouseAdKind::Rewarded;
    _kind->SetText(engine::Services::Localization().GetText(rewarded ? "UI.Ads.RewardVideo" : "UI.Ads.Advertisement"));
    const float left = provider->CountdownLeft();
    const bool counting = left > 0;
    // Hidden as soon as no time is left, so the texts below need no update for zero.
    _countdown->SetActive(counting);
    if (counting) {
        // Rounded up, so 4.2 seconds left reads 5 and the last part of a second reads 1. A zero
        // never appears, because this runs only while time is left.
        const int seconds = static_cast<int>(std::ceil(left));
        _countdownNumber->SetText(std::to_string(seconds));
        _countdownCaption->SetText(Formatted(rewarded ? "UI.Ads.RewardIn" : "UI.Ads.CloseIn", seconds));
    }
    // Both conditions are needed: an interstitial never shows the line, and a rewarded show does
    // so only once the provider marks the reward as earned.
    _rewardEarned->gameObject().SetActive(rewarded && show->RewardEarned);
    _close->gameObject().SetActive(provider->CanClose());
}

}  // namespace Korvane::InGame::UI
