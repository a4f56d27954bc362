/*
 * Gives each panel test a fresh scene whose time moves only when the test says so. SetUp clears
 * what outlives a scene, puts recorders in place of the real services and only then creates the
 * scene, so components find everything ready. Tests then change the profile, call the panels and
 * advance frames with Tick or Run. A derived fixture calls this SetUp first and this TearDown
 * last.
 */
#pragma once
// The panels around the battles on an interface canvas, headless: a profile in its own
// save folder, the event names declared, recording sound and haptics, the vibration switch
// on, and the interface manager the panels report to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayerDataTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/services/RecordingAudioManager.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/InGameEvents.h"
#include "game/device/Vibration.h"
#include "game/interface/UIManager.h"
#include "game/progress/PlayerData.h"

namespace panel_test {

class PanelTest : public SiegeTests::SaveFolderTest {
protected:
    void SetUp() override {
        SiegeTests::SaveFolderTest::SetUp();
        engine::EventHub::Instance().Clear();
        Korvane::InGame::InGameEvents::DeclareAll();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::Shared().Seed(3);
        auto a = std::make_unique<engine::RecordingAudioManager>();
        // Services takes ownership in the next line; this pointer is for reading the recording and
        // is dead after ResetAll.
        audio = a.get();
        engine::Services::SetAudio(std::move(a));
        auto h = std::make_unique<engine::RecordingHaptics>();
        haptics = h.get();
        engine::Services::SetHaptics(std::move(h));
        Utility::Vibration::Enabled = true;
        scene = std::make_unique<engine::Scene>(3);
        scene->MakeCurrent();
        ui = scene->CreateObject("Managers")->AddComponent<Korvane::InGame::UIManager>();
        canvas = engine::Canvas::Create(*scene, "Interface");
    }
    void TearDown() override {
        // The scene goes first, while the services and the event hub its components may still use
        // are there.
        scene.reset();
        Utility::Vibration::Enabled = false;
        engine::Services::ResetAll();
        engine::EventHub::Instance().Clear();
        SiegeTests::SaveFolderTest::TearDown();
    }

    engine::RectTransform* Root() const { return canvas->rectTransform(); }
    Korvane::Data::PlayerData& Profile() const { return Korvane::Data::PlayerData::Instance(); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene->Tick(dt);
    }
    // Rounds to the nearest whole frame: 0.5 seconds is 30 frames.
    void Run(double seconds) { Tick(static_cast<int>(seconds / dt + 0.5)); }

    float dt = 1.0f / 60.0f;
    std::unique_ptr<engine::Scene> scene;
    Korvane::InGame::UIManager* ui = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RecordingAudioManager* audio = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
};

}  // namespace panel_test
