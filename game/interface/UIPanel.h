#pragma once
// A panel the interface manager can show and hide. Panels are attached to the manager when
// the interface exists; in a headless match none are, and every operation does nothing.
#include <functional>

#include "engine/core/Component.h"

namespace Korvane::InGame {

class Map;

class UIPanel : public engine::Component {
public:
    virtual void ShowUI() {}
    virtual void HideUI(bool force = false) { (void)force; }
    virtual bool IsShown() const { return false; }
    // Shows the panel in one of its two modes (the main menu with or without the boost
    // offer, the upgrade strip with its unlock animation deferred or not).
    virtual void ShowWith(bool option) {
        (void)option;
        ShowUI();
    }
    // Shows the panel if its own rule says it is time (the rating prompt).
    virtual void TryShowUI() { ShowUI(); }
};

// The tutorial's overlay: the finger, the arrows, the frames and texts of each stage.
class TutorialPanel : public UIPanel {
public:
    using Callback = std::function<void()>;
    virtual void Show(Map* currentMap) {
        (void)currentMap;
        ShowUI();
    }
    virtual void ShowStage1(Callback onComplete) { (void)onComplete; }
    virtual void HideStage1() {}
    virtual void ShowStage2(Callback onComplete) { (void)onComplete; }
    virtual void HideStage2() {}
    virtual void ShowTurretTutorial(Callback onComplete) { (void)onComplete; }
    virtual void HideTurretTutorial(Callback onComplete) { (void)onComplete; }
    virtual void ShowBonusLevelTutorial(Callback onComplete) { (void)onComplete; }
    virtual void HideBonusLevelTutorial(Callback onComplete) { (void)onComplete; }
    virtual void ShowBonusLevelTutorialSecondStage() {}
};

}  // namespace Korvane::InGame
