#pragma once
// The label above a building: the soldier count on a card in the owner's colour, led by the
// owner's mark (a shape per owner, so colour is never the only cue), with a fill bar of
// count against capacity, and a boost mark beside it while the map boost is on. It
// holds no game state: it redraws from the events its building publishes, and shows as a
// card flat on the screen (engine::WorldLabel) wherever the camera sees its object.
//
// Shield towers and gold mines get their extra label (ShieldCapacityUI,
// GoldMineCoinStorageUI) hooked up here, so every building template needs only this one.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "engine/render/WorldLabel.h"

namespace engine {
class Camera;
class WorldLabel;
}  // namespace engine

namespace Korvane::InGame::UI {

class EnvironmentUI : public engine::Component {
public:
    // The owning building sets its id when it is initialized.
    void Initialize(int environmentId);
    void SetEnvironmentId(int environmentId) { Initialize(environmentId); }
    int EnvironmentId() const { return _environmentId; }

    // Shows or hides the boost mark.
    void SetMapBoostEnabled(bool mapBoostEnabled);
    bool MapBoostEnabled() const { return _mapBoostEnabled; }

    // What the label shows (tests, screenshots).
    engine::WorldLabel* CapacityLabel() const { return _capacityUI.get(); }
    engine::WorldLabel* BoostMark() const { return _boostMultiplier.get(); }
    const std::string& CapacityText() const;
    float CapacityFill() const;
    engine::Color PlayerColor() const;
    engine::WorldLabel::MarkShape OwnerMark() const;

    // Readable at phone size: bold count of ~40 px on the 1080 x 2340 reference screen.
    static constexpr float CountFontSize = 40.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The owner colour: the first player record with that id, else the first record.
    engine::Color GetPlayerColor(int playerId) const;
    void OnCapacityUpdated(int environmentId, int capacity, int maxCapacity);
    void OnEnvironmentPlayerIdChanged(int environmentId, int playerId, bool idIsChanged);
    void AttachTowerLabels();

    // The count, the owner-coloured background and the fill bar make one card.
    engine::Ref<engine::WorldLabel> _capacityUI;
    engine::Ref<engine::WorldLabel> _boostMultiplier;
    engine::Ref<engine::Camera> _camera;
    int _environmentId = 0;
    bool _mapBoostEnabled = false;
    class Labels;
    // The id this label is listed under while enabled.
    int _registeredId = 0;
    bool _registered = false;
};

}  // namespace Korvane::InGame::UI
