#pragma once
// The game's outer loop until the menus exist: the catalogue's levels one after another
// (from the saved queue, so progress carries over between runs), with a short result
// banner between them. With Autoplay the human's side plays itself (the demo), through the
// scene's Autoplayer.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace Korvane::Managers {

class QuickPlay : public engine::Component {
public:
    QuickPlay();
    ~QuickPlay() override;

    bool Autoplay = false;
    // Seconds the result banner stays before the next level starts.
    float BannerSeconds = 2.5f;

    // Level caption and, between levels, the result; drawn over the battle.
    void DrawOverlay(engine::DrawList& list, engine::Vec2 screenSize) const;

    int LevelsPlayed() const { return _levelsPlayed; }
    int LevelsWon() const { return _levelsWon; }
    const std::string& Caption() const { return _caption; }
    bool ShowingResult() const { return _reported; }

protected:
    void Start() override;
    void Update() override;

private:
    void StartNextLevel();

    std::string _caption;
    bool _reported = false;
    bool _won = false;
    bool _startNext = false;
    float _bannerTimer = 0;
    int _levelsPlayed = 0;
    int _levelsWon = 0;
};

}  // namespace Korvane::Managers
