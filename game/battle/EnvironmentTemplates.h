#pragma once
// Building templates: the object tree of a building of any kind, built from a table of kinds.
//
//   <Kind>             building component, picking collider (layer EnvironmentChoosing)
//     Hit              contact collider for arriving soldiers (layer Environment)
//     SelectionMarker  ring under the building, scaled 0 .. selected scale
//     Label            the building's EnvironmentUI
//     DoorLight        shown or hidden per owner
//     Level1..LevelN   one visual variant per visual level (VisualLevelData): ground base,
//                      owner-coloured body and roof, light, range ring for shooting towers
//
// Kinds get their own building class by registering a component factory; until a kind has
// one it behaves as a plain barracks of its kind.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/EnvironmentBase.h"
#include "game/common/EnvironmentType.h"

namespace Korvane::InGame {

class EnvironmentTemplates {
public:
    // Adds the building component of a kind to the root of its template.
    using ComponentFactory = std::function<EnvironmentBase*(engine::GameObject& root)>;

    struct KindInfo {
        EnvironmentType type;
        int visualLevels;             // variants built, visual levels 1..visualLevels
        engine::PrimitiveShape body;  // placeholder shapes of the variants
        engine::PrimitiveShape roof;
        float bodyWidth;
        float bodyHeight;      // at visual level 1; each further level is taller
        bool hasRange;         // a range ring on every variant
        float selectionScale;  // scale of the marker while selected
    };

    // The template of a kind, named after the kind.
    static engine::Template Make(EnvironmentType type);
    // Fills `root` with the tree of a kind and returns its building component.
    static EnvironmentBase* Build(engine::GameObject& root, EnvironmentType type);

    static const KindInfo& Info(EnvironmentType type);
    // Replaces the building class of a kind (the towers register theirs).
    static void SetComponentFactory(EnvironmentType type, ComponentFactory factory);
    // Back to the plain barracks class for every kind.
    static void ResetComponentFactories();

    // Sizes of the collider boxes (half-extents), shared with whoever debugs picking.
    static constexpr float PickingHalfExtent = 1.3f;
    static constexpr float HitHalfExtent = 0.9f;
};

}  // namespace Korvane::InGame
