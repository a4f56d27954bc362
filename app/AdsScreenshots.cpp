// The house ads drawn over the showcase battle, as a player meets them.
#include "app/AdsScreenshots.h"

#include "app/ShotKit.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "engine/services/DesktopAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads_analytics/AdButton.h"
#include "game/ads_analytics/AdPlacement.h"
#include "game/ads_analytics/AdsSettings.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/ads_analytics/HouseAdView.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/LevelFile.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSession.h"
#include "game/interface/UiKit.h"

namespace app {

namespace {

using namespace Korvane;

}  // namespace

// Builds the showcase battle in a scene of its own, lays a card with a video button over it, then
// steps the app through set stretches of game time and saves a picture at each stop. The world is
// reset and the match data loaded before the managers are made, and the ads manager gets its
// settings before it is initialised. Once a show or a save fails, `ok` stays false and the later
// ones are skipped, though the time steps and closes still run. The end takes the overlay, the
// scene and the ad provider away again, so the app can be used for something else.
bool WriteAdsScreenshots(engine::sdl::App& app, const std::string& dir, const std::string& data, std::uint64_t seed) {
    app.SetScene(nullptr);
    Managers::GameSession::ResetWorld(seed);
    engine::Input::Instance().Reset();
    auto scene = std::make_unique<engine::Scene>(seed);
    std::shared_ptr<Plumwick::AppLovin::AdsSettings> settings;
    try {
        Managers::GameSession::LoadMatchData(data);
        Managers::GameSession::CreateManagers(*scene);
        Managers::CameraManager::CreateInScene(*scene);
        settings = std::make_shared<Plumwick::AppLovin::AdsSettings>(
            Plumwick::AppLovin::AdsSettings::LoadFile(data + "/settings/ads.json"));
        const auto level = InGame::LevelFile::Load(data + "/showcase/showcase.json");
        Managers::GameplayManager::Instance()->StartMap(InGame::LevelBuilder::Build(*scene, level), {}, 1, false,
                                                        false);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads demo: %s\n", e.what());
        // The app has been given no overlay and no scene yet, so dropping the local scene is
        // enough here.
        return false;
    }
    engine::Services::Localization().LoadFolder(data + "/localization");
    // Every load fills, a second after it is asked for: the first shot catches the wait.
    settings->Desktop.ForcedMode = engine::AdForcedMode::AlwaysFill;
    settings->Desktop.LoadDelaySeconds = 1.0f;
    auto provider = std::make_unique<engine::DesktopAdProvider>(settings->Desktop, seed);
    // Taken before the move: the service owns the provider from the next line on, but the shots
    // below still have to close its ads.
    engine::DesktopAdProvider* ads = provider.get();
    engine::Services::SetAdvertising(std::move(provider));

    auto& ui = scene->System<engine::UiSystem>();
    app.onOverlay = [&ui](engine::DrawList& list, engine::Vec2 size) { ui.Draw(list, size); };
    app.SetScene(scene.get());

    // The managers include the ads manager.
    auto* manager = Plumwick::AppLovin::AppLovinManager::Instance();
    manager->SetSettings(settings);
    InGame::UI::HouseAdView::Create(*scene);
    // A video offer as a screen would make one: a card with the boost button.
    engine::Canvas* canvas = InGame::UI::UiKit::CreateCanvas(*scene, "OfferCanvas", 10);
    engine::RectTransform* card = InGame::UI::UiKit::Panel(canvas->rectTransform(), "OfferCard", "card");
    // The card sits 420 units below the middle of the screen. The 640x170 button centred in its
    // 820x300 leaves 90 units at each side and 65 above and below.
    card->Place({0.5f, 0.5f}, {0, -420}, {820, 300});
    auto* button = InGame::UI::AdButton::Create(card, "BoostVideoButton", "primary", "UI.BoostBtn.BtnCaption1");
    button->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {640, 170});

    manager->InitializeAds([] {}, [](bool) {});
    shots::Advance(app, 0.2f);
    manager->Initialize();
    // This makes 0.8 s since InitializeAds and 0.6 s since Initialize, both under the 1 s load
    // delay, so the button is still waiting in the picture. The next full second takes both past
    // the delay before the interstitial is asked for.
    shots::Advance(app, 0.6f);
    bool ok = shots::Save(app, dir, "06_ad_button_loading.png");

    shots::Advance(app, 1.0f);
    ok = ok && manager->ShowInterstitial();
    shots::Advance(app, 1.0f);
    ok = ok && shots::Save(app, dir, "07_interstitial_countdown.png");
    // The first picture was taken 1 s after the show call, so it needs a countdown longer than
    // that. Adding the whole countdown puts the second picture about 1 s past its end, whatever
    // length the settings give.
    shots::Advance(app, settings->Desktop.InterstitialCountdownSeconds);
    ok = ok && shots::Save(app, dir, "08_interstitial_close.png");
    ads->Close();
    shots::Advance(app, 1.5f);

    ok = ok && manager->ShowRewardedAd(Plumwick::AppLovin::AdPlacement::RewardStartMapBoost, true, false);
    shots::Advance(app, 2.0f);
    ok = ok && shots::Save(app, dir, "09_rewarded.png");
    shots::Advance(app, settings->Desktop.RewardedCountdownSeconds);
    ok = ok && shots::Save(app, dir, "10_rewarded_done.png");
    ads->Close();
    // Longer than the 1 s load delay, so a load asked for on closing has had time to fill.
    shots::Advance(app, 1.5f);
    ok = ok && shots::Save(app, dir, "11_banner.png");
    if (!ok) std::fprintf(stderr, "siegeroads demo: the ad screenshots did not come out\n");

    // The overlay refers to the scene's UiSystem and the app points at the scene, so both must be
    // let go before the scene is destroyed.
    app.onOverlay = nullptr;
    app.SetScene(nullptr);
    scene.reset();
    engine::Services::SetAdvertising(nullptr);
    return ok;
}

}  // namespace app
