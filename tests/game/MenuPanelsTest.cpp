// The main menu's own panel, the settings and pause panels and the two corner buttons, driven
// through their buttons as a player would press them.
#include <functional>
#include <memory>

#include "MatchTestScene.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSoundController.h"
#include "game/ads_analytics/AnalyticsPreference.h"
#include "game/battle/OwnerPalette.h"
#include "game/device/DevicePreferences.h"
#include "game/device/Vibration.h"
#include "game/flow/CameraManager.h"
#include "game/interface/PauseButtonUI.h"
#include "game/interface/PausePanelUI.h"
#include "game/interface/SettingsButtonUI.h"
#include "game/interface/SettingsPanel.h"
#include "game/interface/SpeedButtonUI.h"
#include "game/interface/UiKit.h"
#include "game/screens/MainMenuUI.h"

namespace match_test {
namespace {

using Korvane::Data::PlayerData;
using Korvane::Managers::GameFlowState;

// Puts a canvas, a recording haptics service and a one-level catalogue on top of the running-match
// fixture. Each test creates just the panels it needs and assigns them to the UIManager before
// going to the main menu, since the manager reaches them through those fields.
class MenuPanelsTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Korvane::Managers::CameraManager::CreateInScene(*scene);
        auto haptics = std::make_unique<engine::RecordingHaptics>();
        // The local variable hides the member of the same name, hence this->. The address must be
        // saved before the move two steps on empties the local.
        this->haptics = haptics.get();
        engine::Services::SetHaptics(std::move(haptics));
        canvas = Korvane::InGame::UI::UiKit::CreateCanvas(*scene, "Canvas", 0);
        auto levels = std::make_shared<Korvane::Data::MapsList>(Korvane::Data::MapsList::Kind::Normal);
        levels->AddMap(Korvane::Data::MapsList::EntryFor(
            "level_1.json", std::make_shared<const Korvane::InGame::LevelFile>(Korvane::InGame::LevelFile::FromJson(
                                engine::JsonView(LineLevel({{1, 20}, {2, 2}}), "menu-level.json")))));
        game->SetLevels(levels);
        PlayerData::Instance().TutorialCompleted = true;
    }
    // The button of that name under the canvas.
    engine::Button* ButtonNamed(const std::string& name) {
        // The first match wins, so names should be unique within a test. A missing button records
        // a failure and returns null, which Click tolerates; code that uses the result directly
        // needs the button to exist.
        for (engine::Button* b : scene->FindObjectsOfType<engine::Button>(true))
            if (b->gameObject().name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    void Click(const std::string& name) {
        if (engine::Button* b = ButtonNamed(name)) b->Click();
        // One frame follows each click so that its effects can settle. It also means consecutive
        // clicks are 0.02 s apart in scene time, which the quick-tap test relies on.
        Tick();
    }

    engine::Canvas* canvas = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
};

TEST_F(MenuPanelsTest, StartButtonStartsTheNextLevelUnlessTheShopIsOpen) {
    auto* menu = Korvane::InGame::UI::MainMenuUI::Create(canvas->rectTransform());
    ui->MainMenuUi = menu;
    game->GoToMainMenu(false);
    // Thirty ticks are 0.6 s of scene time, which gives the panel time to finish appearing. The
    // same wait follows other screen changes in these tests.
    Tick(30);
    ASSERT_TRUE(menu->IsShown());
    game->SetShopOpened(true);
    Click("StartButton");
    EXPECT_FALSE(gameplay->GameInProgress());
    EXPECT_TRUE(menu->IsShown());
    game->SetShopOpened(false);
    Click("StartButton");
    EXPECT_TRUE(gameplay->GameInProgress());
}

TEST_F(MenuPanelsTest, FiveQuickTapsOnTheCornerToggleTheDeveloperRow) {
    auto* menu = Korvane::InGame::UI::MainMenuUI::Create(canvas->rectTransform());
    ui->MainMenuUi = menu;
    ui->CheatsVisibilityToggle = [menu] { menu->ChangeCheatsVisibility(); };
    game->GoToMainMenu(false);
    Tick(30);
    // Four clicks a frame apart stay below the threshold of five, so the row must still be hidden.
    // The next click, equally quick, completes the series.
    for (int i = 0; i < 4; ++i) Click("DeveloperToggle");
    EXPECT_FALSE(menu->CheatsVisible());
    Click("DeveloperToggle");
    EXPECT_TRUE(menu->CheatsVisible());
    EXPECT_TRUE(ButtonNamed("CheatGold")->gameObject().activeInHierarchy());
    Click("CheatGold");
    // The total is compared exactly, so this depends on a profile that starts without money and on
    // a single click.
    EXPECT_EQ(PlayerData::Instance().Money, 1000);
    // Slow taps never add up.
    for (int i = 0; i < 5; ++i) {
        Click("DeveloperToggle");
        // With the tick inside Click, the taps are 0.62 s apart. The row is already visible at
        // this point, so a series counted by mistake would hide it and fail the check after the
        // loop.
        Run(0.6);
    }
    EXPECT_TRUE(menu->CheatsVisible());
    for (int i = 0; i < 5; ++i) Click("DeveloperToggle");
    EXPECT_FALSE(menu->CheatsVisible());
}

TEST_F(MenuPanelsTest, SettingsPanelPausesTheFlowAndSavesEachSwitch) {
    auto* panel = Korvane::InGame::UI::SettingsPanel::Create(canvas->rectTransform());
    ui->SettingsPanelUi = panel;
    ui->SettingsButtonUi = Korvane::InGame::SettingsButtonUI::Create(canvas->rectTransform());
    game->GoToMainMenu(false);
    Tick(30);
    Click("SettingsButton");
    // The flow is paused once the settings open, yet the scene still ticks and the panel must
    // finish appearing. Pausing stops the match, not the interface.
    Tick(30);
    ASSERT_TRUE(panel->IsShown());
    EXPECT_TRUE(game->IsSettingsOpened);
    EXPECT_EQ(game->FlowState(), GameFlowState::Pause);
    // The start is requested directly on the manager, so it is the manager's own refusal that is
    // tested and not a covered button.
    game->OnStartButton(false, false);
    EXPECT_FALSE(gameplay->GameInProgress()) << "no level starts behind the settings";

    Click("SoundToggle");
    // One switch has to reach three places: the saved profile, the mixer's effects bus and the
    // separate mute for interface sounds.
    EXPECT_FALSE(PlayerData::Instance().SoundOn);
    EXPECT_TRUE(engine::Services::Audio().IsBusMuted("Effects"));
    EXPECT_TRUE(engine::UiSoundController::AllMuted());
    Click("MusicToggle");
    EXPECT_TRUE(engine::Services::Audio().IsBusMuted("Music"));
    Click("VibrationToggle");
    EXPECT_FALSE(Utility::Vibration::Enabled);
    EXPECT_TRUE(haptics->Played.empty()) << "switching vibration off plays nothing";
    Click("VibrationToggle");
    // Comparing the whole list requires exactly one effect across both clicks: none for switching
    // off, one success pulse for switching on.
    EXPECT_EQ(haptics->Played, std::vector<engine::HapticType>{engine::HapticType::Success});

    // The clicks below toggle the value, so the expected results hold only if it starts enabled.
    ASSERT_TRUE(Korvane::AppMetricas::AnalyticsPreference::Enabled());
    Click("AnalyticsToggle");
    EXPECT_FALSE(Korvane::AppMetricas::AnalyticsPreference::Enabled()) << "kept beside the profile, not in it";
    Click("AnalyticsToggle");
    EXPECT_TRUE(Korvane::AppMetricas::AnalyticsPreference::Enabled());

    // Dropping the instance makes the next Instance() call load the profile from disk, so the
    // values below prove that each switch was saved. Vibration reads true because it was switched
    // off and on again.
    PlayerData::ResetInstance();  // what was saved, read back
    EXPECT_FALSE(PlayerData::Instance().SoundOn);
    EXPECT_FALSE(PlayerData::Instance().MusicOn);
    EXPECT_TRUE(PlayerData::Instance().VibrationOn);

    Click("SettingsCloseButton");
    EXPECT_FALSE(game->IsSettingsOpened);
    EXPECT_EQ(game->FlowState(), GameFlowState::Update);
}

TEST_F(MenuPanelsTest, PaletteSwitchIsKeptBesideTheProfileAndRecoloursTheOwners) {
    using Utility::DevicePreferences;
    // The preference is cached in static state that outlives a single test. Resetting it makes the
    // next read come from this test's own storage.
    DevicePreferences::Reset();
    auto* panel = Korvane::InGame::UI::SettingsPanel::Create(canvas->rectTransform());
    ui->SettingsPanelUi = panel;
    ui->SettingsButtonUi = Korvane::InGame::SettingsButtonUI::Create(canvas->rectTransform());
    auto* players = Korvane::Managers::PlayersManager::Instance();
    // The colour is copied before the switch, so it can be compared after switching the palette
    // back.
    const engine::Color usualBlue = players->GetPlayerInfoById(1)->EnvironmentColor();
    game->GoToMainMenu(false);
    Tick(30);
    Click("SettingsButton");
    Tick(30);
    Click("AnalyticsToggle");  // another key of the same file, which the switch must keep

    ASSERT_FALSE(DevicePreferences::ColourBlindPalette());
    // The snapshot is taken just before the palette click, so earlier saves don't count. The
    // byte-for-byte comparison further down shows that the switch wrote nothing to the profile.
    const SiegeTests::Bytes profile = SiegeTests::ReadFile(PlayerData::SaveFilePath());
    Click("PaletteToggle");
    EXPECT_TRUE(DevicePreferences::ColourBlindPalette());
    EXPECT_TRUE(players->ColourBlindPalette());
    const auto* palette = Korvane::Data::OwnerPalette::Shared();
    ASSERT_NE(palette, nullptr);
    // The colour-blind table is indexed by owner id, so entry 1 belongs to player 1.
    EXPECT_EQ(players->GetPlayerInfoById(1)->EnvironmentColor(), palette->ColourBlind()[1].Colour);

    // What was saved, read back as on the next start; the profile is not touched.
    DevicePreferences::Reset();
    Korvane::AppMetricas::AnalyticsPreference::Reset();
    EXPECT_TRUE(DevicePreferences::ColourBlindPalette());
    // Analytics was switched off before the palette was saved. Still reading false after both
    // caches are reset shows that saving one key kept the other.
    EXPECT_FALSE(Korvane::AppMetricas::AnalyticsPreference::Enabled());
    EXPECT_EQ(SiegeTests::ReadFile(PlayerData::SaveFilePath()), profile);

    Click("PaletteToggle");
    DevicePreferences::Reset();
    EXPECT_FALSE(DevicePreferences::ColourBlindPalette());
    EXPECT_EQ(players->GetPlayerInfoById(1)->EnvironmentColor(), usualBlue);
}

TEST_F(MenuPanelsTest, SpeedButtonDoublesTheStepsUntilTheMatchEndsOrIsLeft) {
    using Korvane::InGame::SpeedButtonUI;
    auto* pause = Korvane::InGame::UI::PausePanelUI::Create(canvas->rectTransform());
    ui->PausePanelUi = pause;
    ui->PauseButtonUi = Korvane::InGame::PauseButtonUI::Create(canvas->rectTransform());
    auto* speed = SpeedButtonUI::Create(canvas->rectTransform());
    ui->SpeedButtonUi = speed;
    auto steps = [this] { return scene->time().stepsPerFrame; };
    game->GoToMainMenu(false);
    Tick(30);
    EXPECT_FALSE(speed->IsShown()) << "no speed button in the menu";
    // The handler is called directly because the button isn't shown in the menu. It must ignore
    // the request by itself and not depend on being hidden.
    speed->OnSpeedButton();
    EXPECT_EQ(steps(), SpeedButtonUI::NormalSteps) << "nothing to speed up";

    struct Leave {
        const char* how;
        std::function<void()> leave;
    };
    // Leaving first: the catalogue has one level, which a win leaves behind.
    const Leave leaves[] = {
        {"left from the pause menu",
         [this] {
             Click("PauseButton");
             Tick(30);
             Click("MainMenuButton");
         }},
        {"won", [this] { gameplay->WinGame(); }},
    };
    // Each round returns to the menu and starts a new match, so the normal step count at its
    // beginning also shows that nothing carried over from the round before.
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.how);
        game->GoToMainMenu(false);
        Tick(30);
        game->OnStartButton(false, false);
        Tick(30);
        ASSERT_TRUE(speed->IsShown());
        EXPECT_EQ(steps(), SpeedButtonUI::NormalSteps);
        Click("SpeedButton");
        EXPECT_EQ(steps(), SpeedButtonUI::FastSteps);
        Click("SpeedButton");
        EXPECT_EQ(steps(), SpeedButtonUI::NormalSteps);
        // The third press leaves the speed on fast, so there is something for leaving the match to
        // undo. If it were normal here, the check after leave() would pass without proving
        // anything.
        Click("SpeedButton");
        ASSERT_EQ(steps(), SpeedButtonUI::FastSteps);
        leave.leave();
        // Winning is triggered directly, without the frame that Click adds, so one tick is run for
        // both ways of leaving.
        Tick();
        EXPECT_EQ(steps(), SpeedButtonUI::NormalSteps);
        speed->OnSpeedButton();
        EXPECT_EQ(steps(), SpeedButtonUI::NormalSteps) << "the match is over";
    }
}

TEST_F(MenuPanelsTest, PauseOnlyDuringAMatchAndItsMenuButtonLeavesTheLevel) {
    auto* pause = Korvane::InGame::UI::PausePanelUI::Create(canvas->rectTransform());
    ui->PausePanelUi = pause;
    ui->PauseButtonUi = Korvane::InGame::PauseButtonUI::Create(canvas->rectTransform());
    game->GoToMainMenu(false);
    Tick(30);
    // The button is forced active so that the click can reach its handler. What is tested is the
    // refusal to pause in the menu, not the button being hidden.
    ButtonNamed("PauseButton")->gameObject().SetActive(true);
    Click("PauseButton");
    EXPECT_FALSE(pause->IsShown()) << "nothing to pause in the menu";
    game->OnStartButton(false, false);
    Tick(30);
    Click("PauseButton");
    Tick(30);
    ASSERT_TRUE(pause->IsShown());
    EXPECT_EQ(game->FlowState(), GameFlowState::Pause);
    const float timer = gameplay->LevelTimer();
    Run(1.0);
    // Exact equality is intended: while paused the timer must not be advanced at all, so no
    // rounding can creep in.
    EXPECT_EQ(gameplay->LevelTimer(), timer) << "the match stands still";
    Click("MainMenuButton");
    EXPECT_TRUE(game->InMainMenu());
    // Leaving from a paused match must also lift the pause, or the next level would start frozen.
    EXPECT_EQ(game->FlowState(), GameFlowState::Update);
    EXPECT_FALSE(game->IsSettingsOpened);
}

}  // namespace
}  // namespace match_test
