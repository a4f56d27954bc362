/*
 * Decides which level comes next from two queues of level numbers in the player's profile, and
 * books there what a finished or skipped level changes. The head of a queue is the next level: the
 * refill methods add levels only to an empty queue, and a normal level leaves its queue when
 * passed, a bonus level when it ends. Passing a level raises LevelNumber first, because the map
 * skin is then worked out from the new number. OnMapCompleted updates the profile, reports wins to
 * the analytics and tells the listeners last.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/battle/Map.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/common/ArrayExtensions.h"
#include "game/common/InGameEvents.h"
#include "game/flow/MapSkinManager.h"
#include "game/interface/UIManager.h"
#include "game/progress/PlayerData.h"

namespace Korvane::Managers {

using Data::MapsList;
using Data::PlayerData;
using Plumwick::Base::ArrayExtensions;

namespace {

// Static objects, so the references that Levels and BonusLevels hand out stay valid after the
// call.
const MapsList& EmptyCatalogue(MapsList::Kind kind) {
    static const MapsList normal(MapsList::Kind::Normal);
    static const MapsList bonus(MapsList::Kind::Bonus);
    return kind == MapsList::Kind::Bonus ? bonus : normal;
}

bool Contains(const std::vector<std::int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The reference may point into the catalogue held by _levels, so do not keep it across SetLevels
// or LoadLevelCatalogues.
const MapsList& GameManager::Levels() const {
    if (_levels) return *_levels;
    if (const MapsList* loaded = MapsList::FirstLoaded(MapsList::Kind::Normal)) return *loaded;
    return EmptyCatalogue(MapsList::Kind::Normal);
}

const MapsList& GameManager::BonusLevels() const {
    if (_bonusLevels) return *_bonusLevels;
    if (const MapsList* loaded = MapsList::FirstLoaded(MapsList::Kind::Bonus)) return *loaded;
    return EmptyCatalogue(MapsList::Kind::Bonus);
}

void GameManager::LoadLevelCatalogues(const std::string& folder) {
    std::filesystem::path dir(folder);
    auto levels =
        std::make_shared<MapsList>(MapsList::LoadFile((dir / "catalogue.json").string(), MapsList::Kind::Normal));
    auto bonus =
        std::make_shared<MapsList>(MapsList::LoadFile((dir / "bonus_catalogue.json").string(), MapsList::Kind::Bonus));
    // Assigned only after both files have loaded: if the second load throws, the previous pair
    // stays in use together.
    _levels = std::move(levels);
    _bonusLevels = std::move(bonus);
}

float GameManager::UnscaledNow() const { return static_cast<float>(scene().time().unscaledTime); }

// --- Level queue ---------------------------------------------------------------------------

void GameManager::CheckLevelsToPlay() {
    PlayerData& data = PlayerData::Instance();
    const MapsList& catalogue = Levels();

    // Profiles from before the played-levels list: the levels behind the player count as played.
    if (data.LevelNumber > 1 && data.PlayedLevels.empty()) {
        std::vector<int> numbers = catalogue.LevelNumbers();
        std::sort(numbers.begin(), numbers.end());
        // The limit keeps the index in range when the player's level number exceeds the size of
        // the catalogue.
        std::size_t keep = std::min(static_cast<std::size_t>(data.LevelNumber), numbers.size());
        for (std::size_t i = 0; i < keep; ++i) ArrayExtensions::AddIfNotExist(data.PlayedLevels, numbers[i]);
        data.Save();
    }

    // Leaving here keeps LevelLoop a count of refills, not of visits to the menu.
    if (!data.LevelsToPlay.empty()) return;
    if (catalogue.Maps().empty()) {
        // Nothing to queue: counting a loop would only tell the reports a pass that never happened.
        engine::Log::Error("GameManager: the level catalogue is empty, no level can be queued");
        return;
    }

    data.LevelLoop += 1;
    if (data.LevelLoop == 1) {
        for (const auto& m : catalogue.Maps()) data.LevelsToPlay.push_back(m.LevelNumber);
        data.Save();
        return;
    }

    // From the second loop on, levels the player has not played, such as ones added to the
    // catalogue since, come before the random sets.
    std::vector<int> newLevels = GetNewLevels();
    if (!newLevels.empty()) {
        data.LevelsToPlay.insert(data.LevelsToPlay.end(), newLevels.begin(), newLevels.end());
        data.Save();
        return;
    }

    // Everything played: four random rotation levels, then a boss level.
    engine::Random& random = engine::Random::Shared();
    // A boss level stays out of the rotation list even when it is flagged for it, and it can be
    // drawn as the finale without that flag.
    std::vector<int> rotation;
    std::vector<int> bosses;
    for (const auto& m : catalogue.Maps()) {
        if (m.InRandomRotation && !m.BossLevel) rotation.push_back(m.LevelNumber);
        if (m.BossLevel) bosses.push_back(m.LevelNumber);
    }
    ArrayExtensions::Shuffle(rotation, random);
    // Cutting a shuffled list gives a random choice without repeats. With rotation levels 3, 7, 8,
    // 12, 15, 20 and boss 10, the queue may become 8, 3, 20, 12, 10.
    if (rotation.size() > static_cast<std::size_t>(RotationLevelsPerLoop)) rotation.resize(RotationLevelsPerLoop);
    // Without a boss level the finale is drawn from the list already cut, so it repeats one of the
    // levels just chosen.
    std::optional<int> finale = !bosses.empty() ? ArrayExtensions::GetRandomElement(bosses, random)
                                                : ArrayExtensions::GetRandomElement(rotation, random);
    data.LevelsToPlay.insert(data.LevelsToPlay.end(), rotation.begin(), rotation.end());
    if (finale) data.LevelsToPlay.push_back(*finale);
    if (data.LevelsToPlay.empty()) {
        // No rotation level and no boss level: replay the catalogue rather than leave the
        // player with nothing to start.
        for (const auto& m : catalogue.Maps()) data.LevelsToPlay.push_back(m.LevelNumber);
    }
    data.Save();
}

// Keeps catalogue order whatever the order of PlayedLevels: a catalogue of 1 to 5 with 4, 1 and 2
// played gives 3, 5.
std::vector<int> GameManager::GetNewLevels() const {
    const PlayerData& data = PlayerData::Instance();
    std::vector<int> out;
    for (const auto& m : Levels().Maps())
        if (!Contains(data.PlayedLevels, m.LevelNumber)) out.push_back(m.LevelNumber);
    return out;
}

void GameManager::CheckBonusLevelsToPlay() {
    PlayerData& data = PlayerData::Instance();
    if (!data.BonusLevelsToPlay.empty()) return;
    std::vector<int> numbers;
    // At 19 level starts every bonus level is queued in catalogue order. At exactly 20 just the
    // rotation ones are queued, still in order, and from 21 on those are shuffled.
    for (const auto& m : BonusLevels().Maps())
        if (m.InRandomRotation || data.LevelCount < BonusLevelCountThreshold) numbers.push_back(m.LevelNumber);
    // No bonus level to queue: the loop is not counted.
    if (numbers.empty()) return;
    data.BonusLevelLoop += 1;
    if (data.LevelCount > BonusLevelCountThreshold) ArrayExtensions::Shuffle(numbers, engine::Random::Shared());
    data.BonusLevelsToPlay.insert(data.BonusLevelsToPlay.end(), numbers.begin(), numbers.end());
    data.Save();
}

int GameManager::GetBonusLevelNumber() const {
    const auto& queue = PlayerData::Instance().BonusLevelsToPlay;
    return queue.empty() ? 0 : queue.front();
}

int GameManager::GetNextLevelNumber() const {
    const auto& queue = PlayerData::Instance().LevelsToPlay;
    return queue.empty() ? 0 : queue.front();
}

const MapsList::LevelEntry* GameManager::GetNextLevel() const {
    int number = GetNextLevelNumber();
    // 0 stands for an empty queue, so a catalogue level numbered 0 could not be started from here.
    // A queued number that the catalogue lacks also has to be expected by callers as a null
    // result.
    return number == 0 ? nullptr : Levels().FindByLevelNumber(number);
}

const MapsList::LevelEntry* GameManager::GetNextBonusLevel() const {
    int number = GetBonusLevelNumber();
    return number == 0 ? nullptr : BonusLevels().FindByLevelNumber(number);
}

bool GameManager::NeedToShowBonusLevelOffer() const {
    int n = PlayerData::Instance().LevelNumber;
    // The first test is needed because level 1 would pass the second: (1 - 1) % 5 is 0. Level 6
    // gives 5 % 5 = 0 and qualifies, level 7 does not.
    if (n < 2 || (n - 1) % LevelsPerCohort != 0) return false;
    // An offer that could not start a level would only end in an error.
    return GetNextBonusLevel() != nullptr;
}

int GameManager::GetLevelNumberInCohort() const {
    // Level 7 gives 2, while level 10 gives 0 and is turned into 5, the last place of its cohort.
    int n = PlayerData::Instance().LevelNumber % LevelsPerCohort;
    if (n < 0) n += LevelsPerCohort;  // a damaged save may hold a negative number
    return n == 0 ? LevelsPerCohort : n;
}

std::string GameManager::GetComingBossLevelSprite() const {
    const MapsList& catalogue = Levels();
    const auto& queue = PlayerData::Instance().LevelsToPlay;
    // Looks at no more than the next five queued levels and takes the nearest boss. Failing that,
    // the first boss of the catalogue supplies the picture, even if it is not queued, and a
    // catalogue without bosses gives an empty string.
    std::size_t look = std::min<std::size_t>(LevelsPerCohort, queue.size());
    for (std::size_t i = 0; i < look; ++i) {
        const MapsList::LevelEntry* m = catalogue.FindByLevelNumber(queue[i]);
        if (m && m->BossLevel) return m->BossLevelSprite;
    }
    for (const auto& m : catalogue.Maps())
        if (m.BossLevel) return m.BossLevelSprite;
    return {};
}

void GameManager::SendLevelChangedEvent() const {
    engine::EventHub::Instance().Publish(InGame::InGameEvents::OnLevelChanged, GetLevelNumberInCohort(),
                                         GetComingBossLevelSprite());
}

// --- Biomes --------------------------------------------------------------------------------

int GameManager::GetMapSkinId() const {
    return _overrideMapSkinId > 0 ? _overrideMapSkinId : PlayerData::Instance().CurrentMapSkinId;
}

// Run this once per change of LevelNumber. Up to the last biome the skin is computed from the
// number, so a repeat is harmless, but past it each call on a matching level adds a step. With
// three skins, level 11 gives skin 2 and level 21 skin 3; level 31 steps to 4, which wraps to 1,
// and level 41 moves on to 2.
void GameManager::UpdateMapSkinId() {
    PlayerData& data = PlayerData::Instance();
    const int n = data.LevelNumber;
    const MapSkinManager* skins = MapSkinManager::Instance();
    // Without a skin manager the game counts as having a single biome.
    const int k = skins ? skins->GetSkinCount() : 1;
    if (n <= 1) return;
    if (k * LevelsPerMapSkin < n) {
        // Past the last biome the skins keep cycling, one step every ten levels.
        if ((n - 1) % LevelsPerMapSkin != 0) return;
        data.CurrentMapSkinId += 1;
    } else {
        int skin = (n - 1) / LevelsPerMapSkin + 1;
        if (skin == data.CurrentMapSkinId) return;
        data.CurrentMapSkinId = skin;
    }
    if (data.CurrentMapSkinId > k) data.CurrentMapSkinId = 1;
    data.Save();
}

// --- Level ends ----------------------------------------------------------------------------

void GameManager::BookLevelPassed() {
    PlayerData& data = PlayerData::Instance();
    data.BonusLevelSuggestedOnCurrentLevel = false;
    // GetLevelStartParameters reads this flag to know that LevelNumber already points at the next
    // level.
    data.CurrentLevelNotStarted = true;
    data.LevelNumber += 1;
    if (!data.LevelsToPlay.empty()) {
        // Later loops replay levels, so the number may already be in the list.
        ArrayExtensions::AddIfNotExist(data.PlayedLevels, data.LevelsToPlay.front());
        data.LevelsToPlay.erase(data.LevelsToPlay.begin());
    } else {
        engine::Log::Warning("GameManager: a level was passed with an empty level queue");
    }
    // Saved here because UpdateMapSkinId saves only when the skin changes.
    data.Save();
    UpdateMapSkinId();
}

void GameManager::OnMapCompleted(bool win, bool bonusLevel) {
    PlayerData& data = PlayerData::Instance();
    // The tutorial level books no passed level, sends no report and does not count towards the
    // ads, but the listeners below are still told.
    if (_tutorialStarted) {
        data.TutorialCompleted = true;
        data.Save();
    } else {
        if (bonusLevel) {
            // Won or not, a bonus level is used up.
            if (!data.BonusLevelsToPlay.empty()) data.BonusLevelsToPlay.erase(data.BonusLevelsToPlay.begin());
            data.Save();
        } else if (win) {
            // A lost normal level stays at the head of the queue and is offered again.
            BookLevelPassed();
        }

        // An in-level tutorial counts as seen at every end of its level, won or lost.
        using InGame::TutorialInMap;
        const TutorialInMap tutorial = _currentLevel ? _currentLevel->TutorialInMap : TutorialInMap::None;
        if (tutorial == TutorialInMap::BonusLevelTutorial) {
            data.BonusLevelTutorialCompleted = true;
            data.Save();
            if (EndTurretTutorialHook) EndTurretTutorialHook();  // TutorialManager.EndTurretTutorial
        } else if (tutorial == TutorialInMap::TurretTutorial) {
            data.TurretTutorialCompleted = true;
            data.Save();
            if (EndTurretTutorialHook) EndTurretTutorialHook();  // TutorialManager.EndTurretTutorial
        }

        // Losses are not reported from here. A won bonus level goes out with a fixed progress of
        // 100, a normal one with the human's measured share of the map.
        if (win) {
            if (bonusLevel)
                ReportLevelEnd(LevelResult::Win, GetSpentSeconds(), 100, data.BonusLevelLoop,
                               Managers::LevelType::Bonus);
            else
                ReportLevelEnd(LevelResult::Win, GetSpentSeconds(), GetProgress(), data.LevelLoop,
                               Managers::LevelType::Normal);
        }
        // Counts lost levels as well as won ones.
        data.LevelFinishedAfterLastAd += 1;
        data.LastLevelIsWin = win;
    }

    // Iterates over a copy, because a listener may add another one and the growing vector would
    // invalidate the loop. A listener added this way is first told at the next level end.
    auto listeners = _completionListeners;
    for (auto& l : listeners) l(win, bonusLevel);
}

// Goes straight to the booking, so no win is reported and no completion listener is told.
void GameManager::SkipLevel() { BookLevelPassed(); }

LevelStartParameters GameManager::GetLevelStartParameters() const {
    if (_currentLevelStartParameters) return *_currentLevelStartParameters;
    const PlayerData& data = PlayerData::Instance();
    // A win is booked before it is reported, so by then LevelNumber is one ahead: passing level 7
    // leaves 8 with the flag set, and 8 - 1 names the level just played. Parameters set explicitly
    // take precedence over this fallback.
    return LevelStartParameters(data.CurrentLevelNotStarted ? data.LevelNumber - 1 : data.LevelNumber, data.LevelCount,
                                "", data.LevelLoop, Managers::LevelType::Normal);
}

int GameManager::GetSpentSeconds() const {
    // A started second counts in full: 12.2 seconds give 13, exactly 12 give 12.
    return static_cast<int>(std::ceil(static_cast<double>(UnscaledNow()) - static_cast<double>(_levelStartTime)));
}

int GameManager::GetProgress() const {
    float value = 0.0f;
    if (const InGame::UIManager* ui = InGame::UIManager::Instance()) value = ui->GetCurrentMapProgressionValue();
    // Nearest integer with halves to the even neighbour (the default rounding mode).
    long rounded = std::lrint(static_cast<double>(value) * 100.0);
    return static_cast<int>(std::clamp(rounded, 0L, 100L));
}

void GameManager::ReportLevelEnd(LevelResult result, int spentSeconds, int progress, int levelLoop,
                                 Managers::LevelType type) const {
    // The loop comes from the caller instead of these parameters, since bonus levels count their
    // loops separately.
    LevelStartParameters p = GetLevelStartParameters();
    // The one place level ends reach the analytics ("level_finish").
    AppMetricas::AppMetricaEvents::SendLevelEndEvent(p.LevelNumber, p.LevelCount, p.LevelName, levelLoop, result,
                                                     spentSeconds, progress, type);
    if (LevelEndAnalytics)
        LevelEndAnalytics(
            LevelEndReport{p.LevelNumber, p.LevelCount, p.LevelName, levelLoop, result, spentSeconds, progress, type});
}

}  // namespace Korvane::Managers
