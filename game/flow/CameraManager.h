#pragma once
// Switches the view between the three camera rigs (main menu, battle, helmet shop) by raising
// the wanted rig's priority, and gives the real camera the projection, background colour and
// light of the place: the battle is seen through an orthographic lens tilted towards the
// player, widened on screens taller than the reference phone so the whole field still fits
// across; the main menu through a perspective lens with its own colour and light.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/common/Singleton.h"

namespace engine {
class Camera;
class Light;
class Scene;
class VirtualCamera;
}  // namespace engine

namespace Korvane::Managers {

class CameraManager : public Plumwick::Base::Singleton<CameraManager> {
public:
    // Width over height of the phone the battle lens size is made for.
    static constexpr float ReferenceAspect = 0.4864f;

    // Where a rig looks from: it aims at Target from Distance away, pitched down and turned.
    struct RigPose {
        engine::Vec3 Target;
        float Pitch = 0;  // degrees down from the horizon
        float Yaw = 0;    // degrees about the vertical
        float Distance = 10;
    };
    // The battle rig looks at the middle of the field, a little beyond it so the field sits
    // low on the screen under the match's top bar, 55 degrees down.
    static RigPose DefaultBattlePose() { return {{0.0f, 0.0f, 1.2f}, 55.0f, 0.0f, 60.0f}; }
    static RigPose DefaultMainMenuPose() { return {{0.0f, -4.2f, 0.0f}, 32.0f, 0.0f, 27.0f}; }
    // The shop's helmet stand lies away from the battlefield.
    static RigPose DefaultShopPose() { return {{0.0f, 1.0f, -60.0f}, 12.0f, 0.0f, 9.0f}; }

    // The battle lens of our levels at the reference aspect: the 8 x 16 field with its
    // buildings and labels fills the middle of a phone, with room for the match's top bar
    // and bottom buttons.
    static constexpr float BattleOrtographicSize = 10.5f;

    // Sets up the scene's cameras: the real camera (made when the scene has none enabled,
    // with a CameraBrain to follow the rigs), the three rigs at the default poses and this
    // manager (battle lens BattleOrtographicSize), with the battle rig live. `configure` may change the settings before the
    // manager wakes.
    static CameraManager* CreateInScene(engine::Scene& scene,
                                        const std::function<void(CameraManager&)>& configure = {});

    // Switches to a rig (see the class comment). Nothing without a real camera.
    void ChangeCamera(engine::VirtualCamera* nextCamera);
    // The main-menu rig with the main-menu look.
    void GoToMainMenuCamera();
    // Runs the start-up steps again (another camera, another screen).
    void Refresh();

    engine::VirtualCamera* MainMenuCamera() const { return _mainMenuCamera.get(); }
    engine::VirtualCamera* BattleCamera() const { return _battleCamera.get(); }
    engine::VirtualCamera* ShopCamera() const { return _shopCamera.get(); }
    engine::VirtualCamera* CurrentCamera() const { return _currentCamera.get(); }
    // The real camera of the scene.
    engine::Camera* MainCamera() const { return _camera.get(); }
    float OrtographicSize() const { return _ortographicSize; }

    // Settings (editor data), read when the manager wakes; Refresh applies later changes.
    void SetRigs(engine::VirtualCamera* mainMenu, engine::VirtualCamera* battle, engine::VirtualCamera* shop);
    void SetBaseOrtographicSize(float size) { _baseOrtographicSize = size; }
    float BaseOrtographicSize() const { return _baseOrtographicSize; }
    void SetDoNotChangeOrtographic(bool value) { _doNotChangeOrtographic = value; }
    void SetMainMenuLook(float fov, engine::Color backgroundColor, engine::Vec3 lightEulerAngles) {
        _fov = fov;
        _backgroundColor = backgroundColor;
        _mainMenuDirectionLightDirection = lightEulerAngles;
    }

    // The battle size for a screen of that aspect: the base size, times ReferenceAspect / aspect
    // on screens narrower than the reference.
    static float OrtographicSizeFor(float baseSize, float aspect);

protected:
    void OnAwake() override;
    void Update() override;

private:
    void ApplyAspect();

    float _fov = 54.0f;
    engine::Color _backgroundColor{0.55f, 0.78f, 0.93f, 1.0f};
    engine::Vec3 _mainMenuDirectionLightDirection{40.0f, -30.0f, 0.0f};
    bool _doNotChangeOrtographic = false;
    float _baseOrtographicSize = 14.0f;

    engine::Ref<engine::VirtualCamera> _mainMenuCamera;
    engine::Ref<engine::VirtualCamera> _battleCamera;
    engine::Ref<engine::VirtualCamera> _shopCamera;
    engine::Ref<engine::VirtualCamera> _currentCamera;
    engine::Ref<engine::Camera> _camera;
    float _ortographicSize = 14.0f;
    engine::Color _originalBackgroundColor;
    engine::Ref<engine::Light> _light;
    engine::Quat _mainMenuRotation;
    engine::Quat _originalRotation;
    float _appliedAspect = 0.0f;
};

}  // namespace Korvane::Managers
