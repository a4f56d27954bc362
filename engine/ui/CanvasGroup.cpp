/*
 * Folds the enabled groups from an object upwards into one set of values; a disabled group neither
 * counts nor ends the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::Effective CanvasGroup::For(const GameObject& object) {
    Effective e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        e.alpha *= g->Alpha();
        e.interactable = e.interactable && g->Interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->BlocksRaycasts;
        // Tested last, so the group that stops the chain still counts itself.
        if (g->IgnoreParentGroups) break;
    }
    return e;
}

}  // namespace engine
