#pragma once
// The knight on the helmet shop's stand, behind the shop screen: one helmet object per skin
// on its head, and only the equipped skin's shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Korvane::InGame::UI {

struct HelmetPerSkin {
    int SkinId = 0;
    engine::Ref<engine::GameObject> _helmetGO;
};

class KnightShopProxy : public engine::Component {
public:
    // Builds the knight with a helmet for every skin of the catalogue on the stand the shop
    // camera looks at.
    static KnightShopProxy* Build(engine::Scene& scene);

    const std::vector<HelmetPerSkin>& Helmets() const { return _helmets; }
    // The skin whose helmet is on (0 when none is).
    int ShownSkin() const;

protected:
    void Update() override;

private:
    std::vector<HelmetPerSkin> _helmets;
};

}  // namespace Korvane::InGame::UI
