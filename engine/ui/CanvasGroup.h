#pragma once
// Fades and locks a whole branch of the interface at once. Groups nest: the alpha drawn is
// the product of every group from the element up to the canvas (or up to a group that
// ignores its parents), and the branch is interactable, or blocks touches, only while
// every such group says so. Alpha does not change what can be touched: an invisible
// element still takes touches unless its group stops blocking them.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }

    bool Interactable = true;
    bool BlocksRaycasts = true;
    // Starts a new chain: the groups above this one are not applied.
    bool IgnoreParentGroups = false;

    // The combined values for an object, walking its groups up to the root.
    struct Effective {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effective For(const GameObject& object);

private:
    float _alpha = 1;
};

}  // namespace engine
