#pragma once
// A running match seen through the battle camera the camera manager places, with the
// finger driven through engine::Input and the haptics recorded: the human's drags as a
// player would make them.
#include <memory>
#include <string>
#include <vector>

#include "MatchTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/services/RecordingHaptics.h"
#include "game/battle/EnvironmentTemplates.h"
#include "game/device/Vibration.h"
#include "game/flow/CameraManager.h"

namespace input_test {

using Korvane::InGame::EnvironmentBase;
using Korvane::Managers::CameraManager;

class PlayerInputTest : public match_test::MatchTest {
protected:
    void SetUp() override {
        match_test::MatchTest::SetUp();
        engine::Input::Instance().Reset();
        auto haptics = std::make_unique<engine::RecordingHaptics>();
        vibrations = haptics.get();
        engine::Services::SetHaptics(std::move(haptics));
        Utility::Vibration::Enabled = true;
        cameras = CameraManager::CreateInScene(*scene);
        camera = cameras->MainCamera();
        auto& hub = engine::EventHub::Instance();
        hub.Subscribe(Korvane::InGame::InGameEvents::OnPlayerSelectionChanged,
                      [this](int count) { selectionCounts.push_back(count); });
        hub.Subscribe(Korvane::InGame::InGameEvents::FollowersStarted,
                      [this](int owner) { sendersOwners.push_back(owner); });
    }
    void TearDown() override {
        engine::Input::Instance().Reset();
        Utility::Vibration::Enabled = false;
        match_test::MatchTest::TearDown();
    }

    // Where the camera shows a ground point, or the middle of a building, where a player
    // puts a finger on it.
    engine::Vec2 ScreenOf(engine::Vec3 world) const {
        const engine::Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vec2 ScreenOf(int building) const {
        return ScreenOf(B(building)->transform().position() +
                        engine::Vec3::Up() * Korvane::InGame::EnvironmentTemplates::PickingHalfExtent);
    }

    // One frame of the finger, as the window would feed it.
    void Frame() {
        engine::Input::Instance().BeginFrame(dt);
        scene->Tick(dt);
    }
    void Down(engine::Vec2 p) {
        engine::Input::Instance().PointerDown(p);
        Frame();
    }
    void Move(engine::Vec2 p) {
        engine::Input::Instance().PointerMove(p);
        Frame();
    }
    void Up(engine::Vec2 p) {
        engine::Input::Instance().PointerUp(p);
        Frame();
    }
    void Cancel() {
        engine::Input::Instance().PointerCancel();
        Frame();
    }

    std::vector<EnvironmentBase*> Selected() const {
        std::vector<EnvironmentBase*> out;
        for (const auto& e : gameplay->Input().Selection()) out.push_back(e.Environment.get());
        return out;
    }
    int Clicks() const {
        int n = 0;
        for (const auto& s : sounds->Played) n += s.name == "Click" && s.volume == 1.0f;
        return n;
    }

    CameraManager* cameras = nullptr;
    engine::Camera* camera = nullptr;
    engine::RecordingHaptics* vibrations = nullptr;
    std::vector<int> selectionCounts;
    std::vector<int> sendersOwners;
};

}  // namespace input_test
