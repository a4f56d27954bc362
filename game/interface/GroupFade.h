#pragma once
// Fades of a part of a panel (a button coming in, offers going out) through its canvas group,
// on the unscaled clock so they run behind a frozen game too.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Korvane::InGame {

// The canvas group of the element a component sits on, added when missing.
inline engine::CanvasGroup* GroupOf(engine::Component* c) {
    if (!c) return nullptr;
    auto* g = c->GetComponent<engine::CanvasGroup>();
    return g ? g : c->gameObject().AddComponent<engine::CanvasGroup>();
}

// Fades the group to `alpha` over `seconds` (a fade already running on it stops where it is);
// with `deactivateAtEnd` its object goes at the end.
inline void FadeGroup(engine::CanvasGroup* group, float alpha, float seconds, bool deactivateAtEnd) {
    if (!group) return;
    engine::tween::Kill(*group);
    engine::Tween fade = engine::tween::Fade(*group, alpha, seconds).SetUpdate(true);
    if (deactivateAtEnd) fade.OnComplete([group] { group->gameObject().SetActive(false); });
}

}  // namespace Korvane::InGame
