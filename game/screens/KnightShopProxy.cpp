/*
 * Builds the shop's knight out of primitive shapes and keeps the right helmet on its head. Build
 * places everything relative to the shop camera's target and makes one inactive helmet per skin of
 * the catalogue, kept in _helmets with its skin id. Update then compares that list with the skin
 * stored in PlayerData and switches the helmets, so equipping a skin needs no call to this
 * component. ShownSkin reads the state back from the same objects.
 */
#include "game/screens/KnightShopProxy.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/SoldierTemplates.h"
#include "game/flow/CameraManager.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

namespace {

using engine::PrimitiveShape;
using engine::Vec3;

// Position and size are in the parent's local units, so a piece hung on the scaled model scales
// along with it. The renderer is returned for callers that adjust the piece further, as is done
// with the shield's rotation.
engine::MeshRenderer* Piece(engine::GameObject& parent, const char* name, PrimitiveShape shape, Vec3 position,
                            Vec3 size, const engine::MaterialPtr& material) {
    engine::GameObject* piece = parent.scene().CreateObject(name, &parent.transform());
    piece->transform().SetLocalPosition(position);
    piece->transform().SetLocalScale(size);
    auto* r = piece->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->SetSharedMaterial(material);
    return r;
}

}  // namespace

KnightShopProxy* KnightShopProxy::Build(engine::Scene& scene) {
    // The stand lies a little above where the shop camera aims, so the knight stands in the
    // upper part of the screen, above the shop's cards.
    const Vec3 target = Managers::CameraManager::DefaultShopPose().Target;
    engine::GameObject* root = scene.CreateObject("ShopKnight");
    root->transform().SetPosition(target + Vec3{0, 1.1f, 0});
    auto* proxy = root->AddComponent<KnightShopProxy>();

    const auto stone = engine::MakeMaterial("ShopKnight.Stand", {0.56f, 0.6f, 0.7f, 1});
    const auto stoneTop = engine::MakeMaterial("ShopKnight.StandTop", {0.72f, 0.76f, 0.86f, 1});
    const auto blue = engine::MakeMaterial("ShopKnight.Body", {0.2f, 0.47f, 0.92f, 1});
    const auto dark = engine::MakeMaterial("ShopKnight.Belt", {0.25f, 0.18f, 0.12f, 1});
    Piece(*root, "Stand", PrimitiveShape::Cylinder, {0, 0.15f, 0}, {2.4f, 0.3f, 2.4f}, stone);
    Piece(*root, "StandTop", PrimitiveShape::Cylinder, {0, 0.32f, 0}, {2.1f, 0.06f, 2.1f}, stoneTop);

    // The soldier's figure, grown: a body and the head the helmets sit on.
    engine::GameObject* figure = scene.CreateObject("Figure", &root->transform());
    // 0.35 is the top face of the stand's upper plate, for a cylinder one unit high before
    // scaling: 0.32 + 0.06 / 2. Change the plate and this height together, or the knight floats or
    // sinks.
    figure->transform().SetLocalPosition({0, 0.35f, 0});
    figure->transform().SetLocalScale({2.7f, 2.7f, 2.7f});
    engine::GameObject* model = scene.CreateObject("Model", &figure->transform());
    model->transform().SetLocalPosition({0, 0.25f, 0});
    model->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* torso = model->AddComponent<engine::MeshRenderer>();
    torso->shape = PrimitiveShape::Capsule;
    torso->SetSharedMaterial(blue);
    Piece(*model, "Belt", PrimitiveShape::Cylinder, {0, -0.05f, 0}, {0.53f, 0.07f, 0.53f}, dark);
    // A shield on the left arm and a sword in the right hand, both towards the camera.
    const auto steel = engine::MakeMaterial("ShopKnight.Steel", {0.78f, 0.8f, 0.86f, 1});
    const auto gold = engine::MakeMaterial("ShopKnight.Gold", {0.95f, 0.76f, 0.25f, 1});
    engine::MeshRenderer* shield =
        Piece(*model, "Shield", PrimitiveShape::Cylinder, {-0.34f, -0.02f, -0.2f}, {0.46f, 0.05f, 0.46f}, blue);
    // The disc is thin along its own Y axis; the quarter turn about X points that axis along Z, so
    // the round face looks at the camera instead of upwards.
    shield->transform().SetLocalRotation(engine::Quat::Euler(90, 0, 0));
    Piece(*model, "ShieldBoss", PrimitiveShape::Sphere, {-0.34f, -0.02f, -0.24f}, {0.14f, 0.14f, 0.08f}, gold);
    Piece(*model, "Blade", PrimitiveShape::Cube, {0.36f, 0.12f, -0.14f}, {0.06f, 0.62f, 0.03f}, steel);
    Piece(*model, "Guard", PrimitiveShape::Cube, {0.36f, -0.2f, -0.14f}, {0.22f, 0.05f, 0.05f}, gold);
    Piece(*model, "Grip", PrimitiveShape::Cube, {0.36f, -0.28f, -0.14f}, {0.05f, 0.12f, 0.05f}, dark);
    engine::GameObject* head = scene.CreateObject("Helmets", &model->transform());
    // A larger helmet than a soldier's: this one is on show.
    head->transform().SetLocalPosition({0, 0.5f, 0});
    head->transform().SetLocalScale({0.36f, 0.36f, 0.36f});

    const Managers::PlayersManager* players = Managers::PlayersManager::Instance();
    const Data::PlayersInformation* info = players ? players->PlayersInformation() : nullptr;
    // Without a players manager or its catalogue the knight is still built, but bareheaded:
    // _helmets stays empty and ShownSkin gives 0.
    if (info)
        for (const auto& skin : info->PlayerHelmetSkinInfos()) {
            engine::GameObject* helmet = scene.CreateObject("Helmet." + skin.SkinName(), &head->transform());
            SoldierTemplates::BuildHelmet(*helmet, skin.Look());
            helmet->SetActive(false);
            proxy->_helmets.push_back({skin.Id(), helmet});
        }
    return proxy;
}

// Goes by which helmet object is active, not by PlayerData, so after a skin change it still gives
// the old id until Update has run.
int KnightShopProxy::ShownSkin() const {
    for (const HelmetPerSkin& h : _helmets)
        if (const engine::GameObject* go = h._helmetGO.get(); go && go->activeSelf()) return h.SkinId;
    return 0;
}

void KnightShopProxy::Update() {
    const int worn = Data::PlayerData::Instance().CurrentHelmetSkin;
    // Only helmets in the wrong state are touched. Going from skin 3 to skin 7, helmet 3 is
    // switched off, helmet 7 on, and the others are left alone. If no helmet has the worn id, all
    // of them end up off.
    for (HelmetPerSkin& h : _helmets)
        if (engine::GameObject* go = h._helmetGO.get(); go && go->activeSelf() != (h.SkinId == worn))
            go->SetActive(h.SkinId == worn);
}

}  // namespace Korvane::InGame::UI
