/*
 * Draws a building's count card and keeps it current from events. Awake builds the card and the
 * boost mark, and OnEnable lists the label under its building id in Labels, one object shared by
 * the scene. Labels holds the hub subscriptions and passes each event to the labels listed under
 * that id, which write the new count, fill, colour and mark into the card. The card is also the
 * store: the getters read the shown values back from it. An id changed while the label is listed
 * must go through Initialize, which moves the entry.
 */
#include "game/interface/EnvironmentUI.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/events/EventHub.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Order.h"
#include "game/battle/OwnerPalette.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/common/InGameEvents.h"
#include "game/common/SingletonAsset.h"
#include "game/interface/GoldMineCoinStorageUI.h"
#include "game/interface/ShieldCapacityUI.h"
#include "game/towers/GoldMine.h"
#include "game/towers/ShieldTower.h"

namespace Korvane::InGame::UI {

namespace {

const engine::Color kNoOwnerColor{0.56f, 0.58f, 0.60f, 1.0f};

// Scales the colour and leaves alpha alone: the grey's red of 0.56 becomes 0.308 at k = 0.55,
// still opaque.
engine::Color Darker(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The owner's shape on the card, so the count says whose it is without its colour.
engine::WorldLabel::MarkShape MarkOf(int playerId) {
    // Without a palette the card simply has no mark.
    const Data::OwnerPalette* palette = Data::OwnerPalette::Shared();
    return palette ? palette->MarkFor(playerId) : engine::WorldLabel::MarkShape::None;
}

}  // namespace

void EnvironmentUI::Awake() {
    engine::GameObject& go = gameObject();
    engine::WorldLabel* card = go.GetComponent<engine::WorldLabel>();
    // A label already on the object is reused, though the settings below overwrite its look.
    if (!card) card = go.AddComponent<engine::WorldLabel>();
    card->FontSize = CountFontSize;
    card->Bold = true;
    card->OutlineWidth = 3.5f;
    card->MinWidth = 92;
    card->Padding = {18, 2};
    card->CornerRadius = 16;
    card->RimWidth = 3;
    card->ShowBar = true;
    card->BarHeight = 9;
    card->BarGap = 5;
    card->BarColor = {1.0f, 1.0f, 1.0f, 0.95f};
    card->BarBackColor = {0.05f, 0.05f, 0.08f, 0.55f};
    card->BackgroundColor = kNoOwnerColor;
    card->BackgroundRim = Darker(kNoOwnerColor, 0.55f);
    // The card starts as nobody's, in grey with a count of 0, until the first events arrive.
    card->Mark = MarkOf(NobodyPlayerId);
    card->MarkSize = 30;
    card->MarkGap = 7;
    card->Offset = {0, -16};  // clear of the roof
    card->Text = std::to_string(0);
    _capacityUI = card;

    // The mark gets a child object of its own, because the label on this object is the card. It
    // shares the layer, so it is drawn by the same cameras.
    engine::GameObject* mark = go.scene().CreateObject("BoostMark", &go.transform());
    mark->SetLayer(go.layer());
    auto* boost = mark->AddComponent<engine::WorldLabel>();
    float multiplier = 2.0f;
    if (Managers::GameplayManager::Exists())
        multiplier =
            static_cast<float>(Managers::GameplayManager::Instance()->GameplaySettings().BoostMaxCapacityMultiplier);
    // The cast to int makes 2.0 read "x2"; to_string of a float would give "x2.000000".
    boost->Text = "x" + std::to_string(static_cast<int>(multiplier));
    boost->FontSize = 28;
    boost->TextColor = {0.25f, 0.15f, 0.0f, 1.0f};
    boost->OutlineWidth = 0;
    boost->BackgroundColor = {1.0f, 0.80f, 0.18f, 1.0f};
    boost->BackgroundRim = {0.55f, 0.35f, 0.0f, 1.0f};
    boost->Padding = {10, 0};
    boost->CornerRadius = 12;
    boost->Offset = {70, -46};
    boost->SortingOrder = 1;
    // Uses the stored flag, so a SetMapBoostEnabled call made before the mark existed still
    // counts.
    boost->SetEnabled(_mapBoostEnabled);
    _boostMultiplier = boost;

    AttachTowerLabels();
}

// Looks upwards for the tower or mine, so this object must sit on or below the building. The
// search for an existing extra label includes inactive children, which prevents a second one.
void EnvironmentUI::AttachTowerLabels() {
    engine::GameObject& go = gameObject();
    if (auto* tower = go.GetComponentInParent<ShieldTower>())
        if (!go.GetComponentInChildren<ShieldCapacityUI>(true)) ShieldCapacityUI::AttachTo(*tower, go);
    if (auto* mine = go.GetComponentInParent<GoldMine>())
        if (!go.GetComponentInChildren<GoldMineCoinStorageUI>(true)) GoldMineCoinStorageUI::AttachTo(*mine, go);
}

void EnvironmentUI::Start() { _camera = engine::Camera::Main(scene()); }

// The scene's building labels by building id. One subscription per event reaches the
// labels of that building alone, so a level's start-up (one event per building) costs in
// proportion to the buildings, not their square.
class EnvironmentUI::Labels : public engine::SceneSystem {
public:
    explicit Labels(engine::Scene&) {}
    // The hub's callbacks capture this object, so they must be gone before it is.
    ~Labels() override { Unsubscribe(); }
    // Nothing to do per frame; being a scene system just gives the list one home per scene.
    void OnFrame(engine::Scene&, engine::FrameStage) override {}

    void Add(EnvironmentUI* label) {
        // The first label of the scene opens the two subscriptions, and the removal of the last
        // closes them.
        if (_count++ == 0) Subscribe();
        _byId[label->_environmentId].push_back(label);
        // Remembers the key used, so Remove finds the right entry even if _environmentId has
        // changed since.
        label->_registeredId = label->_environmentId;
    }
    void Remove(EnvironmentUI* label) {
        auto it = _byId.find(label->_registeredId);
        if (it == _byId.end()) return;
        std::erase(it->second, label);
        // Ids without labels are dropped, so the map holds only buildings that have a label
        // listed.
        if (it->second.empty()) _byId.erase(it);
        if (--_count == 0) Unsubscribe();
    }

private:
    template <class F>
    void ForEach(int id, F&& f) {
        auto it = _byId.find(id);
        // An event for a building without a label is normal and ignored.
        if (it == _byId.end()) return;
        // A copy: a handler may disable a label meanwhile.
        const std::vector<EnvironmentUI*> labels = it->second;
        for (EnvironmentUI* label : labels) f(*label);
    }
    void Subscribe() {
        auto& hub = engine::EventHub::Instance();
        _capacity = hub.Subscribe(InGameEvents::OnCapacityUpdated, [this](int id, int capacity, int maxCapacity) {
            ForEach(id, [&](EnvironmentUI& l) { l.OnCapacityUpdated(id, capacity, maxCapacity); });
        });
        _owner = hub.Subscribe(InGameEvents::OnEnvironmentPlayerIdChanged, [this](int id, int playerId, bool changed) {
            ForEach(id, [&](EnvironmentUI& l) { l.OnEnvironmentPlayerIdChanged(id, playerId, changed); });
        });
    }
    void Unsubscribe() {
        auto& hub = engine::EventHub::Instance();
        // 0 means not subscribed. The ids are cleared below, so the destructor can call this again
        // after the last Remove.
        if (_capacity) hub.Unsubscribe(_capacity);
        if (_owner) hub.Unsubscribe(_owner);
        _capacity = _owner = 0;
    }

    std::unordered_map<int, std::vector<EnvironmentUI*>> _byId;
    // Counts labels over all buildings, not ids: two labels on one building make 2.
    std::size_t _count = 0;
    engine::SubscriptionId _capacity = 0;
    engine::SubscriptionId _owner = 0;
};

void EnvironmentUI::Initialize(int environmentId) {
    // While the label is listed, changing only the field would leave it under the old id, and
    // events for the new one would miss it. Before it is listed, storing the id is enough, since
    // OnEnable reads it.
    if (_registered && environmentId != _registeredId) {
        // Listed again under the new id.
        OnDisable();
        _environmentId = environmentId;
        OnEnable();
        return;
    }
    _environmentId = environmentId;
}

void EnvironmentUI::OnEnable() {
    scene().System<Labels>().Add(this);
    _registered = true;
}

void EnvironmentUI::OnDisable() {
    // Guards against removing twice, which would upset the count of labels.
    if (!_registered) return;
    _registered = false;
    // Looks the list up and accepts its absence, since a scene without one has nothing to remove
    // from.
    if (Labels* labels = scene().FindSystem<Labels>()) labels->Remove(this);
}

void EnvironmentUI::LateUpdate() {
    // Tries again when Start found no camera or the one it found has gone.
    if (!_camera) _camera = engine::Camera::Main(scene());
    // The card is drawn flat on the screen; the object keeps the camera's turn as well, for
    // anything hung under it.
    if (engine::Camera* camera = _camera.get()) transform().SetRotation(camera->transform().rotation());
}

void EnvironmentUI::SetMapBoostEnabled(bool mapBoostEnabled) {
    _mapBoostEnabled = mapBoostEnabled;
    if (engine::WorldLabel* mark = _boostMultiplier.get()) mark->SetEnabled(mapBoostEnabled);
}

void EnvironmentUI::OnCapacityUpdated(int environmentId, int capacity, int maxCapacity) {
    // Labels already sorts by id, but a label moved to another id while the copied list is being
    // walked is turned away here.
    if (environmentId != _environmentId) return;
    engine::WorldLabel* card = _capacityUI.get();
    if (!card) return;
    card->Text = std::to_string(capacity);
    // A building without a maximum reads full once it holds anyone.
    const float fill = maxCapacity != 0 ? static_cast<float>(capacity) / static_cast<float>(maxCapacity)
                                        : (capacity > 0 ? 1.0f : 0.0f);
    // 5 of 20 fills 0.25 of the bar. A count over the maximum, such as 15 of 10, gives 1.5 and is
    // held at a full bar, while the text still says 15.
    card->BarFill = std::clamp(fill, 0.0f, 1.0f);
}

// The unnamed flag is ignored: the card is recoloured even when the owner is reported unchanged,
// so an event that only repeats the owner still sets the colour.
void EnvironmentUI::OnEnvironmentPlayerIdChanged(int environmentId, int playerId, bool) {
    if (environmentId != _environmentId) return;
    const engine::Color color = GetPlayerColor(playerId);
    if (engine::WorldLabel* card = _capacityUI.get()) {
        card->BackgroundColor = color;
        card->BackgroundRim = Darker(color, 0.55f);
        card->Mark = MarkOf(playerId);
    }
}

engine::Color EnvironmentUI::GetPlayerColor(int playerId) const {
    // Where there is no manager, the shared asset supplies the player records instead.
    const Data::PlayersInformation* players =
        Managers::PlayersManager::Exists() ? Managers::PlayersManager::Instance()->PlayersInformation()
                                           : Plumwick::Base::SingletonAsset<Data::PlayersInformation>::Instance();
    // The check for an empty list also protects front() below, which needs at least one record.
    if (!players || players->PlayersInfos().empty()) return kNoOwnerColor;
    for (const Data::PlayerInformation& info : players->PlayersInfos())
        if (info.PlayerId() == playerId) return info.EnvironmentColor();
    return players->PlayersInfos().front().EnvironmentColor();
}

const std::string& EnvironmentUI::CapacityText() const {
    // The function returns a reference, so the empty text must outlive the call; a local string
    // would leave it dangling.
    static const std::string none;
    const engine::WorldLabel* card = _capacityUI.get();
    return card ? card->Text : none;
}

float EnvironmentUI::CapacityFill() const {
    const engine::WorldLabel* card = _capacityUI.get();
    return card ? card->BarFill : 0.0f;
}

engine::Color EnvironmentUI::PlayerColor() const {
    const engine::WorldLabel* card = _capacityUI.get();
    // Read from the card, so this is the colour last applied, not a fresh lookup of the owner.
    return card ? card->BackgroundColor : kNoOwnerColor;
}

engine::WorldLabel::MarkShape EnvironmentUI::OwnerMark() const {
    const engine::WorldLabel* card = _capacityUI.get();
    return card ? card->Mark : engine::WorldLabel::MarkShape::None;
}

}  // namespace Korvane::InGame::UI
