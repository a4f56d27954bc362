/*
 * Builds a scene's cameras and moves the view between rigs by priority: the current rig holds 2,
 * the others 1. Waking runs Refresh, which finds the real camera and the light and remembers their
 * present look as the battle look. ChangeCamera restores that look for the battle rig, while
 * GoToMainMenuCamera applies the menu look itself before handing over to ChangeCamera. Update
 * watches the aspect and has the lens size worked out again when it changes.
 */
#include "game/flow/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/VirtualCamera.h"

namespace Korvane::Managers {

namespace {

// Steps back from the target along the view direction, so the rig looks straight at it. The
// default battle pose, 60 away at 55 degrees down, sits about 49 units above its target.
void Place(engine::Transform& t, const CameraManager::RigPose& pose) {
    const engine::Quat rotation = engine::Quat::Euler(pose.Pitch, pose.Yaw, 0.0f);
    t.SetPositionAndRotation(pose.Target - rotation * engine::Vec3::Forward() * pose.Distance, rotation);
}

}  // namespace

// Size times aspect stays constant on narrow screens, which keeps the visible width: a base of
// 10.5 at aspect 0.45 gives 10.5 * 0.4864 / 0.45, about 11.35. An aspect of zero or less returns
// the base size and avoids the division.
float CameraManager::OrtographicSizeFor(float baseSize, float aspect) {
    // A taller screen sees more height, so that the width of the field still fits.
    if (aspect > 0.0f && aspect < ReferenceAspect) return baseSize * (ReferenceAspect / aspect);
    return baseSize;
}

CameraManager* CameraManager::CreateInScene(engine::Scene& scene,
                                            const std::function<void(CameraManager&)>& configure) {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!camera) {
        engine::GameObject* go = scene.CreateObject("Main Camera");
        camera = go->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->backgroundColor = {0.36f, 0.58f, 0.30f, 1.0f};
    }
    auto* brain = camera->GetComponent<engine::CameraBrain>();
    if (!brain) brain = camera->gameObject().AddComponent<engine::CameraBrain>();

    engine::GameObject* rigs = scene.CreateObject("CameraRigs");
    auto makeRig = [&](const char* name, const RigPose& pose) {
        engine::GameObject* go = scene.CreateObject(name, &rigs->transform());
        Place(go->transform(), pose);
        return go->AddComponent<engine::VirtualCamera>();
    };
    engine::VirtualCamera* menu = makeRig("MainMenuCamera", DefaultMainMenuPose());
    engine::VirtualCamera* battle = makeRig("BattleCamera", DefaultBattlePose());
    engine::VirtualCamera* shop = makeRig("ShopCamera", DefaultShopPose());

    // Built inactive so the settings are in place when it wakes.
    engine::GameObject* go = scene.CreateObject("CameraManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<CameraManager>();
    manager->SetRigs(menu, battle, shop);
    manager->SetBaseOrtographicSize(BattleOrtographicSize);
    if (configure) configure(*manager);
    // Copied after configure, which may have set another field of view through SetMainMenuLook.
    menu->Lens.FieldOfView = shop->Lens.FieldOfView = manager->_fov;
    // Waking runs Refresh, which finds the real camera. ChangeCamera returns early without one, so
    // it has to come after this.
    go->SetActive(true);

    manager->ChangeCamera(battle);
    brain->Snap();
    return manager;
}

void CameraManager::SetRigs(engine::VirtualCamera* mainMenu, engine::VirtualCamera* battle,
                            engine::VirtualCamera* shop) {
    _mainMenuCamera = mainMenu;
    _battleCamera = battle;
    _shopCamera = shop;
}

void CameraManager::OnAwake() { Refresh(); }

void CameraManager::Refresh() {
    engine::Scene& s = scene();
    _light = s.FindObjectOfType<engine::Light>();
    _mainMenuRotation = engine::Quat::Euler(_mainMenuDirectionLightDirection);
    // Whatever the light and the camera show at this moment becomes the look ChangeCamera restores
    // for the battle.
    if (engine::Light* light = _light.get()) _originalRotation = light->transform().rotation();

    _camera = engine::Camera::Main(s);
    // This value stays when there is no real camera, since ApplyAspect then returns at once.
    _ortographicSize = _baseOrtographicSize;
    if (engine::Camera* camera = _camera.get()) _originalBackgroundColor = camera->backgroundColor;
    ApplyAspect();
    for (engine::VirtualCamera* rig : s.FindObjectsOfType<engine::VirtualCamera>(true)) rig->Priority = 1;
    if (engine::VirtualCamera* current = _currentCamera.get()) current->Priority = 2;
}

void CameraManager::ApplyAspect() {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    _appliedAspect = camera->aspect();
    _ortographicSize = OrtographicSizeFor(_baseOrtographicSize, _appliedAspect);
    for (engine::VirtualCamera* rig : scene().FindObjectsOfType<engine::VirtualCamera>(true))
        rig->Lens.OrthographicSize = _ortographicSize;
    if (_currentCamera && _currentCamera == _battleCamera && camera->orthographic)
        camera->orthographicSize = _ortographicSize;
}

void CameraManager::Update() {
    // The window may change shape (a resize, a rotation): the battle keeps the field in view.
    if (engine::Camera* camera = _camera.get(); camera && camera->aspect() != _appliedAspect) ApplyAspect();
}

void CameraManager::ChangeCamera(engine::VirtualCamera* nextCamera) {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    if (nextCamera && nextCamera == _battleCamera.get()) {
        if (!_doNotChangeOrtographic) camera->orthographic = true;
        camera->orthographicSize = _ortographicSize;
        camera->backgroundColor = _originalBackgroundColor;
        if (engine::Light* light = _light.get()) light->transform().SetRotation(_originalRotation);
    }
    // Lowered before the new rig is raised, so choosing the current rig again still leaves it at
    // 2. A null rig leaves no current one.
    if (engine::VirtualCamera* previous = _currentCamera.get()) previous->Priority = 1;
    _currentCamera = nextCamera;
    if (nextCamera) nextCamera->Priority = 2;
}

void CameraManager::GoToMainMenuCamera() {
    if (engine::Camera* camera = _camera.get()) {
        if (!_doNotChangeOrtographic) camera->orthographic = false;
        camera->fieldOfView = _fov;
        camera->backgroundColor = _backgroundColor;
    }
    if (engine::Light* light = _light.get()) light->transform().SetRotation(_mainMenuRotation);
    // A menu rig distinct from the battle rig skips ChangeCamera's battle branch, so the look set
    // above stays.
    ChangeCamera(_mainMenuCamera.get());
}

}  // namespace Korvane::Managers
