/*
 * Builds a captive on a tower out of plain shapes and shows her in one of three states. Both
 * figures and the help bubble are made once and afterwards only switched on and off. OnStart shows
 * the waiting figure with the bubble rocking, OnFirstAttack takes the bubble away, and OnSaving
 * swaps in the happy figure. Each of these sets the visibility of all three parts and stops the
 * rocking first, so they can be called in any order or repeated.
 */
#include "game/test_scenes/Princess.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace Korvane::CPITests {

namespace {

// Position and scale are relative to the parent, so a whole figure moves with its root. The new
// object is returned for callers that still have to turn it, as the arms need.
engine::GameObject* Part(engine::Scene& scene, engine::Transform* parent, const char* name,
                         engine::PrimitiveShape shape, engine::Vec3 position, engine::Vec3 scale, engine::Color color) {
    engine::GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->castShadow = false;
    r->SetSharedMaterial(engine::MakeMaterial(std::string("Princess.") + name, color));
    return go;
}

// A crowned figure: dress, head, crown; `arms` raised when happy.
engine::GameObject* Figure(engine::Scene& scene, engine::Transform* parent, const char* name, bool happy) {
    engine::GameObject* root = scene.CreateObject(name, parent);
    const engine::Color dress = happy ? engine::Color{1.0f, 0.55f, 0.8f, 1} : engine::Color{0.85f, 0.45f, 0.75f, 1};
    Part(scene, &root->transform(), "Dress", engine::PrimitiveShape::Cone, {0, 0.6f, 0}, {0.9f, 1.2f, 0.9f}, dress);
    Part(scene, &root->transform(), "Head", engine::PrimitiveShape::Sphere, {0, 1.45f, 0}, {0.5f, 0.5f, 0.5f},
         {1.0f, 0.85f, 0.7f, 1});
    Part(scene, &root->transform(), "Crown", engine::PrimitiveShape::Cylinder, {0, 1.8f, 0}, {0.35f, 0.2f, 0.35f},
         {1.0f, 0.82f, 0.1f, 1});
    if (happy) {
        // Arms raised in a V from the shoulders.
        engine::GameObject* left = Part(scene, &root->transform(), "ArmL", engine::PrimitiveShape::Capsule,
                                        {-0.3f, 1.3f, 0}, {0.13f, 0.45f, 0.13f}, {1.0f, 0.85f, 0.7f, 1});
        // A turn of +30 degrees about z swings the upper end towards -x, away from the head; the
        // right arm mirrors it with -30.
        left->transform().SetLocalEulerAngles({0, 0, 30});
        engine::GameObject* right = Part(scene, &root->transform(), "ArmR", engine::PrimitiveShape::Capsule,
                                         {0.3f, 1.3f, 0}, {0.13f, 0.45f, 0.13f}, {1.0f, 0.85f, 0.7f, 1});
        right->transform().SetLocalEulerAngles({0, 0, -30});
    }
    return root;
}

// The call for help: a white bubble with a red mark in it.
engine::GameObject* Bubble(engine::Scene& scene, engine::Transform* parent, const char* name) {
    engine::GameObject* root = scene.CreateObject(name, parent);
    // Up and to the side of the figure, whose crown is centred at x 0 and height 1.8, so the
    // bubble does not cover her.
    root->transform().SetLocalPosition({0.9f, 2.4f, 0});
    Part(scene, &root->transform(), "Bubble", engine::PrimitiveShape::Sphere, {0, 0, 0}, {0.9f, 0.7f, 0.3f},
         {1, 1, 1, 1});
    // The bubble is 0.3 deep, so for a sphere of unit size its front lies at z -0.15. At -0.16 the
    // mark and the dot stick out of it on the -z side, from which the close-up looks; at z 0 they
    // would be hidden inside.
    Part(scene, &root->transform(), "Mark", engine::PrimitiveShape::Cube, {0, 0.08f, -0.16f}, {0.1f, 0.3f, 0.05f},
         {0.85f, 0.1f, 0.1f, 1});
    Part(scene, &root->transform(), "Dot", engine::PrimitiveShape::Cube, {0, -0.18f, -0.16f}, {0.1f, 0.08f, 0.05f},
         {0.85f, 0.1f, 0.1f, 1});
    return root;
}

// False for an empty reference. activeSelf is the object's own switch, so a hidden parent does not
// change the answer.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

Princess* Princess::CreateInScene(engine::Scene& scene, engine::Vec3 position) {
    engine::GameObject* root = scene.CreateObject("Princess");
    root->transform().SetPosition(position);
    Part(scene, &root->transform(), "Tower", engine::PrimitiveShape::Cylinder, {0, 1.2f, 0}, {1.4f, 2.4f, 1.4f},
         {0.6f, 0.58f, 0.55f, 1});
    Part(scene, &root->transform(), "Battlement", engine::PrimitiveShape::Cylinder, {0, 2.5f, 0}, {1.7f, 0.3f, 1.7f},
         {0.5f, 0.48f, 0.46f, 1});
    engine::GameObject* top = scene.CreateObject("Top", &root->transform());
    // The battlement is centred at 2.5 and 0.3 high, which puts its upper face at 2.65 for a
    // cylinder of unit height. Figures and bubble hang under this point and so stand on the tower
    // without knowing its size.
    top->transform().SetLocalPosition({0, 2.65f, 0});
    engine::GameObject* waiting = Figure(scene, &top->transform(), "PrincessWaiting", false);
    engine::GameObject* happy = Figure(scene, &top->transform(), "PrincessHappy", true);
    engine::GameObject* helpAI = Bubble(scene, &top->transform(), "PrincessHelpRocking");
    auto* princess = root->AddComponent<Princess>();
    // The parts must be handed over before OnStart, which skips empty references and would
    // otherwise leave both figures visible and the bubble still.
    princess->SetParts(waiting, happy, helpAI);
    princess->OnStart();
    return princess;
}

bool Princess::HelpShown() const { return Shown(_princessHelp); }
bool Princess::HappyShown() const { return Shown(_princessHappy); }
bool Princess::RockingShown() const { return Shown(_princessHelpAI); }

// Ends the swing and sets the bubble upright, since a killed tween would leave it at whatever
// angle it had reached. With no swing running, only the rotation is reset.
void Princess::StopRocking() {
    if (_rocking.IsActive()) _rocking.Kill();
    _rocking = {};
    if (_princessHelpAI) _princessHelpAI->transform().SetLocalRotation(engine::Quat::Identity());
}

void Princess::OnStart() {
    Show(_princessHelp, true);
    Show(_princessHelpAI, true);
    Show(_princessHappy, false);
    // Ends a swing left from an earlier call; otherwise two endless tweens would turn the same
    // bubble, and the new one would start from a tilted position.
    StopRocking();
    if (_princessHelpAI) {
        // About the axis facing the viewer, there and back without end.
        _rocking = engine::tween::LocalRotateEuler(_princessHelpAI->transform(), {0, 0, _maxAngle}, 0.5f)
                       .SetEase(engine::Ease::InOutBack)
                       .SetLoops(-1, engine::LoopType::Yoyo)
                       .SetAutoKill(false);
    }
}

// The captive is still waiting here: her figure stays and only the call for help disappears.
void Princess::OnFirstAttack() {
    StopRocking();
    Show(_princessHelp, true);
    Show(_princessHelpAI, false);
    Show(_princessHappy, false);
}

// The waiting figure is hidden as the happy one appears, because both stand on the same spot and
// would overlap.
void Princess::OnSaving() {
    StopRocking();
    Show(_princessHelp, false);
    Show(_princessHelpAI, false);
    Show(_princessHappy, true);
}

}  // namespace Korvane::CPITests
