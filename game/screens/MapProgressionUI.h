#pragma once
// The strength bar of a normal level: each side's share of all soldiers on the map (in
// buildings, queued to leave and on the roads), easing to a new split over half a second
// whenever soldiers are sent, counts change or a building changes owner; at its ends the
// human's and the first opponent's soldier counts. It also answers the human's share for
// the analytics of a finished level.
#include <vector>

#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "game/interface/UIPanel.h"

namespace engine {
class RectTransform;
class Text;
class UiView;
}  // namespace engine

namespace Korvane::InGame {
class Map;
}

namespace Korvane::InGame::UI {

class MapProgressionSlider;

class MapProgressionUI : public UIPanel {
public:
    // The bar across the top of the match screen, under the coin counter, the two counts in
    // badges at its ends.
    // The panel object fills `parent`; the bar is its child "MapProgression" (hidden until
    // shown). Also answers UIManager::MapProgressionValue when the manager exists.
    static MapProgressionUI* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    bool IsShown() const override;

    // New target shares from the current map; the bar eases to them over ValueChangeTime.
    void SetCurrentValues();
    // The human's share against the first opponent (ids above 2 are left out); 0 without a
    // map or soldiers. Writes both counts.
    float GetCurrentValue();

    // Strength of a player on a map: soldiers in own buildings, queued and walking.
    static int PlayerStrength(Map& map, int playerId);

    float ValueChangeTime = 0.5f;
    MapProgressionSlider* Slider() const { return _progressionSlider.get(); }
    engine::Text* PlayerCount() const { return _playerCount.get(); }
    engine::Text* EnemyCount() const { return _enemyCount.get(); }
    const std::vector<float>& CurrentValues() const { return _currentValues; }
    const std::vector<float>& DestinationValues() const { return _destinationValues; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Build(engine::RectTransform& root);
    Map* CurrentMap() const;
    void WriteCounts(Map& map);

    engine::Ref<MapProgressionSlider> _progressionSlider;
    engine::Ref<engine::Text> _playerCount;
    engine::Ref<engine::Text> _enemyCount;
    engine::Ref<engine::UiView> _uiView;
    bool _shown = false;
    float _valueChangeTimer = 0;
    std::vector<float> _destinationValues;
    std::vector<float> _currentValues;
    // The shares at the start of a change. Usually the shown list itself (each frame then
    // moves on from the last frame's value); its own copy only when a player has dropped out.
    std::vector<float> _lastValues;
    bool _lastIsCurrent = true;
    std::vector<engine::SubscriptionId> _subscriptions;
};

}  // namespace Korvane::InGame::UI
