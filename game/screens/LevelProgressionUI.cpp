/*
 * Draws the menu's level strip and keeps it in step with the player's progress. Create builds the
 * caption, the track and the five points once; afterwards OnLevelChanged resizes and recolours
 * those same points. The subscriptions belong to the panel object and last from OnEnable to
 * OnDisable, while showing and hiding go through the view on the strip below it. The caption joins
 * two sources: the localized text kept in _levelLabel and the level number read from PlayerData.
 */
#include "game/screens/LevelProgressionUI.h"

#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/UiView.h"
#include "game/common/InGameEvents.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

namespace {

// Centres of the five points along the row; the fifth sits a little apart, being larger.
constexpr float kPointX[] = {-235, -130, -25, 80, 210};
constexpr engine::Color kPointColor{0.52f, 0.62f, 0.78f, 1.0f};
constexpr engine::Color kBossPointColor{0.93f, 0.36f, 0.27f, 1.0f};
constexpr engine::Color kTrackColor{0.30f, 0.37f, 0.50f, 1.0f};

}  // namespace

LevelProgressionUI* LevelProgressionUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "LevelProgressionUI");
    root->Stretch();
    auto* panel = root->gameObject().AddComponent<LevelProgressionUI>();
    panel->Build(*root);
    return panel;
}

void LevelProgressionUI::Build(engine::RectTransform& root) {
    engine::RectTransform* strip = UiKit::Panel(&root, "LevelProgression", "strip");
    strip->Place({0.5f, 1.0f}, {0, -200}, {700, 250}, {0.5f, 1.0f});

    engine::Text* caption = UiKit::Text(strip, "LevelCaption", "title");
    caption->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 1.0f}, {0, -24}, {640, 96}, {0.5f, 1.0f});
    _levelName = caption;

    engine::RectTransform* row = UiKit::Group(strip, "Points");
    row->Place({0.5f, 0.0f}, {0, 78}, {600, 110});
    engine::RectTransform* track = row->CreateChild("Track");
    // The track runs from the centre of the first point to the centre of the fifth: its middle is
    // (-235 + 210) / 2 = -12.5 and its length 210 + 235 = 445. Both follow kPointX when the points
    // are moved.
    track->Place({0.5f, 0.5f}, {(kPointX[0] + kPointX[4]) * 0.5f, 0}, {kPointX[4] - kPointX[0], 8});
    auto* trackImage = track->gameObject().AddComponent<engine::UiImage>();
    trackImage->Shape = engine::UiShape::RoundedRect;
    trackImage->CornerRadius = 4;
    trackImage->SetColor(kTrackColor);
    trackImage->RaycastTarget = false;

    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        engine::RectTransform* point = row->CreateChild("Point" + std::to_string(i + 1));
        const float size = last ? LastPointSizeOriginal : WidthOriginal;
        point->Place({0.5f, 0.5f}, {kPointX[i], 0}, {size, size});
        auto* image = point->gameObject().AddComponent<engine::UiImage>();
        image->Shape = engine::UiShape::Circle;
        image->SetColor(last ? kBossPointColor : kPointColor);
        image->RaycastTarget = false;
        if (last) {
            // The boss level's mark: a star inside the larger point.
            engine::RectTransform* star = point->CreateChild("BossStar");
            star->Stretch(14, 14, 14, 14);
            auto* starImage = star->gameObject().AddComponent<engine::UiImage>();
            starImage->Shape = engine::UiShape::Star;
            starImage->SetColor({1.0f, 0.93f, 0.75f, 1.0f});
            starImage->RaycastTarget = false;
        }
        _progressionPoints.emplace_back(point);
    }
    // One tween slot per point, because OnLevelChanged uses the same index for both lists.
    _pointTweens.resize(_progressionPoints.size());
    // Read back from the first point, so this has to come after the loop that creates it.
    // OnLevelChanged gives this colour to those of the first four points that are not current.
    _originalPointsColor = PointImage(0)->color();

    _uiView = UiKit::View(strip);
    strip->gameObject().SetActive(false);
    RefreshLevelLabel();
}

// The index is not checked, so it must be below PointCount(). The result is null when the point's
// object is gone or has no image.
engine::UiImage* LevelProgressionUI::PointImage(std::size_t i) const {
    engine::RectTransform* p = _progressionPoints[i].get();
    return p ? p->GetComponent<engine::UiImage>() : nullptr;
}

void LevelProgressionUI::ShowUI() {
    if (engine::UiView* v = _uiView.get()) v->Show();
}

void LevelProgressionUI::HideUI(bool force) {
    if (engine::UiView* v = _uiView.get()) v->Hide(!force);
}

bool LevelProgressionUI::IsShown() const {
    engine::UiView* v = _uiView.get();
    return v && v->IsShown();
}

void LevelProgressionUI::OnEnable() {
    _levelSubscription = engine::EventHub::Instance().Subscribe(
        InGameEvents::OnLevelChanged, [this](int level, std::string sprite) { OnLevelChanged(level, sprite); });
    _languageSubscription = engine::Services::Localization().SubscribeLanguageChanged([this] { RefreshLevelLabel(); });
    // Picks up a language change that happened while the panel was disabled and not subscribed.
    RefreshLevelLabel();
}

// Both handlers capture this panel, so they must be removed before it goes away. An id of 0 means
// not subscribed: resetting the ids keeps a second call from unsubscribing twice.
void LevelProgressionUI::OnDisable() {
    if (_levelSubscription) engine::EventHub::Instance().Unsubscribe(_levelSubscription);
    if (_languageSubscription) engine::Services::Localization().UnsubscribeLanguageChanged(_languageSubscription);
    _levelSubscription = 0;
    _languageSubscription = 0;
}

// Every point gets its size anew, so the previous current point shrinks without being remembered.
// For level 3 of the group, the point at index 2 turns white and grows to 50, the other small ones
// go to 30 and the fifth to 70; for level 5 the fifth goes to 100. A number outside 1..5 leaves no
// point current.
void LevelProgressionUI::OnLevelChanged(int levelNumber, const std::string&) {
    for (std::size_t i = 0; i < _progressionPoints.size(); ++i) {
        engine::RectTransform* point = _progressionPoints[i].get();
        if (!point) continue;
        const bool current = static_cast<int>(i) + 1 == levelNumber;
        float size;
        if (i == 4) {
            size = current ? LastPointSizeCurrent : LastPointSizeOriginal;
        } else {
            size = current ? WidthCurrent : WidthOriginal;
            // Past the fifth the colours are left alone, as the fifth's is.
            if (i < 4)
                if (engine::UiImage* image = PointImage(i))
                    image->SetColor(current ? engine::Color{1, 1, 1, 1} : _originalPointsColor);
        }
        // The running tween is stopped first, or two tweens would set the size of one point when
        // levels change in quick succession. The new one starts from whatever size the point has
        // reached.
        _pointTweens[i].Kill();
        _pointTweens[i] = engine::tween::SizeDelta(*point, {size, size}, PointTweenTime).SetUpdate(true);
    }
    _levelNumber = levelNumber;
    RefreshLevelLabel();
}

void LevelProgressionUI::RefreshLevelLabel() {
    _levelLabel = engine::Services::Localization().GetText(LevelCaptionKey);
    RefreshCaption();
}

// The number shown is the player's LevelNumber, not the 1..5 place in the group held in
// _levelNumber. It is read at the moment of the call, so the caption changes only when a refresh
// runs.
void LevelProgressionUI::RefreshCaption() {
    if (engine::Text* caption = _levelName.get())
        caption->SetText(_levelLabel + " " + std::to_string(Data::PlayerData::Instance().LevelNumber));
}

}  // namespace Korvane::InGame::UI
