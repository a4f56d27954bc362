/*
 * Turns the soldier counts of the current map into one share per player and moves a segmented bar
 * towards those shares. SetCurrentValues recounts the map, stores the target shares and starts a
 * timer; it runs when the bar is shown and on three game events. While the bar is shown and the
 * timer runs, Update moves the displayed shares towards the target and hands them to the slider.
 * Shares and colours are both built in ascending player id, so an index means the same player in
 * either list. The two counts at the ends are rewritten with each recount.
 */
#include "game/screens/MapProgressionUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiView.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/TestFollower.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"
#include "game/screens/MapProgressionSlider.h"

namespace Korvane::InGame::UI {

namespace {

// Segments for the human and up to four opponents.
constexpr int kSegments = 5;
// Plain blue, used when there is no players manager or it has no record for the id.
constexpr engine::Color kNoInfoColor{0.0f, 0.0f, 1.0f, 1.0f};

// The scene's manager of that kind, without making one where there is none.
template <class T>
T* SceneManager(const engine::Scene& scene) {
    return T::Exists() || scene.FindObjectOfType<T>() ? T::Instance() : nullptr;
}

engine::Color ProgressionColor(const engine::Scene& scene, int playerId) {
    if (auto* players = SceneManager<Managers::PlayersManager>(scene))
        if (const Data::PlayerInformation* info = players->GetPlayerInfoById(playerId))
            return info->MapProgressionColor();
    return kNoInfoColor;
}

// A count in a badge of its player's colour at one end of the bar.
engine::Text* CountBadge(engine::RectTransform* parent, const char* name, float anchorX) {
    engine::RectTransform* badge = UiKit::Panel(parent, std::string(name) + "Badge", "badge");
    // An anchor left of the middle is shifted by +12 and the other by -12, so both badges move
    // inward from their own end of the strip.
    badge->Place({anchorX, 0.5f}, {anchorX < 0.5f ? 12.0f : -12.0f, 0}, {150, 64}, {anchorX, 0.5f});
    engine::Text* t = UiKit::Text(badge, name, "counter", "0");
    t->gameObject().GetComponent<engine::RectTransform>()->Stretch(6, 2, 6, 2);
    t->AutoSize = true;
    t->MinSize = 24;
    t->MaxSize = 48;
    return t;
}

// The count text hangs directly under its badge panel, so the colour goes to the parent's image.
// Putting another object between the two would leave the badge untinted.
void Tint(engine::Text* count, engine::Color color) {
    if (!count) return;
    if (auto* badge = count->gameObject().transform().parent()->gameObject().GetComponent<engine::UiImage>())
        badge->SetColor(color);
}

}  // namespace

MapProgressionUI* MapProgressionUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "MapProgressionUI");
    root->Stretch();
    auto* panel = root->gameObject().AddComponent<MapProgressionUI>();
    panel->Build(*root);
    return panel;
}

void MapProgressionUI::Build(engine::RectTransform& root) {
    engine::RectTransform* strip = UiKit::Panel(&root, "MapProgression", "strip");
    strip->Place({0.5f, 1.0f}, {0, -156}, {980, 88}, {0.5f, 1.0f});

    engine::RectTransform* track = strip->CreateChild("Track");
    // The side insets keep the track clear of the badges: 12 of offset plus 150 of width is 162,
    // which leaves a gap of 14 before the track starts at 176.
    track->Stretch(176, 18, 176, 18);
    auto* trackImage = track->gameObject().AddComponent<engine::UiImage>();
    trackImage->SetColor({0.05f, 0.07f, 0.12f, 0.6f});
    trackImage->RaycastTarget = false;

    engine::RectTransform* bar = track->CreateChild("Bar");
    bar->Stretch(4, 4, 4, 4);
    std::vector<engine::RectTransform*> segments;
    for (int i = 0; i < kSegments; ++i) {
        engine::RectTransform* s = bar->CreateChild("Segment" + std::to_string(i + 1));
        auto* image = s->gameObject().AddComponent<engine::UiImage>();
        image->RaycastTarget = false;
        s->gameObject().SetActive(false);
        segments.push_back(s);
    }
    auto* slider = bar->gameObject().AddComponent<MapProgressionSlider>();
    // The order of this list is the order of the shares, so segment 0 belongs to the lowest player
    // id on the map.
    slider->SetFillRects(segments);
    _progressionSlider = slider;

    _playerCount = CountBadge(strip, "PlayerCount", 0.0f);
    _enemyCount = CountBadge(strip, "EnemyCount", 1.0f);

    _uiView = UiKit::View(strip);
    // Only the strip is switched off. This component sits on the root, so its event subscriptions
    // survive while the bar is hidden.
    strip->gameObject().SetActive(false);

    if (UIManager* ui = SceneManager<UIManager>(scene())) {
        // The manager keeps this callback and may outlive the panel, so it holds a Ref and answers
        // 0 once the panel is gone, where a raw `this` would dangle.
        engine::Ref<MapProgressionUI> self = this;
        ui->MapProgressionValue = [self] {
            MapProgressionUI* p = self.get();
            return p ? p->GetCurrentValue() : 0.0f;
        };
    }
}

// The event arguments are ignored because SetCurrentValues recounts the whole map. The handlers
// capture `this`, so they must be removed in OnDisable before the panel can go away.
void MapProgressionUI::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    _subscriptions.push_back(hub.Subscribe(InGameEvents::FollowersStarted, [this](int) { SetCurrentValues(); }));
    _subscriptions.push_back(
        hub.Subscribe(InGameEvents::OnCapacityUpdated, [this](int, int, int) { SetCurrentValues(); }));
    _subscriptions.push_back(
        hub.Subscribe(InGameEvents::OnEnvironmentPlayerIdChanged, [this](int, int, bool) { SetCurrentValues(); }));
}

void MapProgressionUI::OnDisable() {
    for (engine::SubscriptionId id : _subscriptions)
        if (id) engine::EventHub::Instance().Unsubscribe(id);
    // Emptied so that the next OnEnable starts a fresh list and old ids are not unsubscribed
    // twice.
    _subscriptions.clear();
}

void MapProgressionUI::ShowUI() {
    if (engine::UiView* v = _uiView.get()) v->Show();
    Tint(_playerCount.get(), ProgressionColor(scene(), HumanPlayerId));
    Tint(_enemyCount.get(), ProgressionColor(scene(), FirstOpponentPlayerId));
    _shown = true;
    // Must come before the copy below, since it fills _destinationValues. It also starts the
    // timer, which is set back to zero afterwards so that Update does not ease.
    SetCurrentValues();
    // The bar opens on the current split, with no easing.
    _currentValues = _destinationValues;
    _lastIsCurrent = true;
    _valueChangeTimer = 0;
    if (MapProgressionSlider* s = _progressionSlider.get()) s->SetValues(_currentValues);
}

// `force` is passed on inverted. Clearing _shown stops Update, but events still refresh the target
// shares and the counts.
void MapProgressionUI::HideUI(bool force) {
    if (engine::UiView* v = _uiView.get()) v->Hide(!force);
    _shown = false;
}

bool MapProgressionUI::IsShown() const {
    engine::UiView* v = _uiView.get();
    return v && v->IsShown();
}

Map* MapProgressionUI::CurrentMap() const {
    auto* gameplay = SceneManager<Managers::GameplayManager>(scene());
    return gameplay ? gameplay->CurrentMap() : nullptr;
}

// Adds three places: with 3 soldiers queued, buildings holding 10 and 5, and 2 walking, the
// strength is 20.
int MapProgressionUI::PlayerStrength(Map& map, int playerId) {
    int strength = map.GetPlannedFollowersByPlayerId(playerId);
    for (const EnvironmentBase* building : map.GetEnvironmentsForPlayerId(playerId))
        strength += building->CurrentCapacity();
    for (const TestFollower* soldier : map.CurrentFollowers())
        if (soldier->PlayerId() == playerId) ++strength;
    return strength;
}

void MapProgressionUI::SetCurrentValues() {
    Map* map = CurrentMap();
    if (!map) return;
    std::vector<int> players = map->GetCurrentPlayersIds();
    // Nobody's buildings take no share of the bar. Sorting then keeps each player's place stable
    // between recounts, whatever order the map lists them in.
    players.erase(std::remove(players.begin(), players.end(), NobodyPlayerId), players.end());
    std::sort(players.begin(), players.end());

    std::vector<float> target;
    std::vector<engine::Color> colors;
    // With no owner on the map the bar is one full segment; the colour list stays empty, so the
    // slider keeps the colours it had.
    if (players.empty()) {
        target.push_back(1.0f);
    } else {
        std::vector<int> strengths;
        float total = 0;
        for (int id : players) {
            strengths.push_back(PlayerStrength(*map, id));
            total += static_cast<float>(strengths.back());
        }
        // With no soldiers anywhere the divisor becomes 1, so the shares are 0 instead of the
        // result of dividing by zero. Otherwise strengths of 30 and 10 give 0.75 and 0.25.
        if (std::fabs(total) < 0.001f) total = 1;
        for (std::size_t i = 0; i < players.size(); ++i) {
            target.push_back(static_cast<float>(strengths[i]) / total);
            colors.push_back(ProgressionColor(scene(), players[i]));
        }
    }

    // A shorter list means a player has dropped out. The leading shown shares are then frozen as
    // the start of the change: 0.5, 0.3, 0.2 with two players left starts from 0.5 and 0.3.
    if (_currentValues.size() > target.size()) {
        _lastValues.assign(_currentValues.begin(), _currentValues.begin() + static_cast<std::ptrdiff_t>(target.size()));
        _lastIsCurrent = false;
    } else {
        _lastIsCurrent = true;
    }
    _destinationValues = std::move(target);
    _valueChangeTimer = ValueChangeTime;
    if (!colors.empty())
        if (MapProgressionSlider* s = _progressionSlider.get()) s->SetColors(colors);
    WriteCounts(*map);
}

void MapProgressionUI::Update() {
    if (!_shown || _valueChangeTimer <= 0) return;
    _valueChangeTimer -= scene().time().deltaTime;
    // Trimmed before the loop so that its index stays inside _destinationValues, and inside
    // _lastValues when that copy is in use.
    if (_currentValues.size() > _destinationValues.size()) _currentValues.resize(_destinationValues.size());
    // Progress from 0 to 1: with 0.2 of 0.5 seconds left it is 0.6. The last frame usually takes
    // the timer below zero, and the clamp makes the shares land exactly on the target.
    const float t = std::clamp(ValueChangeTime > 0 ? 1.0f - _valueChangeTimer / ValueChangeTime : 1.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < _currentValues.size(); ++i) {
        // Starting from the last frame's value covers a fraction of the remaining gap, which is
        // quicker than a straight line. Going from 0.5 to 0.7, a frame at 0.5 gives 0.6 and a next
        // one at 0.6 gives 0.66; a frozen start would give 0.62.
        const float start = _lastIsCurrent ? _currentValues[i] : _lastValues[i];
        _currentValues[i] = start + (_destinationValues[i] - start) * t;
    }
    if (MapProgressionSlider* s = _progressionSlider.get()) s->SetValues(_currentValues);
}

void MapProgressionUI::WriteCounts(Map& map) {
    const int mine = PlayerStrength(map, HumanPlayerId);
    const int theirs = PlayerStrength(map, FirstOpponentPlayerId);
    if (engine::Text* t = _playerCount.get()) t->SetText(std::to_string(mine));
    if (engine::Text* t = _enemyCount.get()) t->SetText(std::to_string(theirs));
}

// Differs from the human's segment once a third player has soldiers: with 12, 4 and 20 this
// answers 12 / 16 = 0.75, while the segment's share is 12 / 36, about 0.33.
float MapProgressionUI::GetCurrentValue() {
    Map* map = CurrentMap();
    if (!map) return 0;
    WriteCounts(*map);
    const int mine = PlayerStrength(*map, HumanPlayerId);
    const int theirs = PlayerStrength(*map, FirstOpponentPlayerId);
    return mine + theirs == 0 ? 0.0f : static_cast<float>(mine) / static_cast<float>(mine + theirs);
}

}  // namespace Korvane::InGame::UI
