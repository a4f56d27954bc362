/*
 * Parses a helmet's look from JSON over the defaults of HelmetLook, and refuses an unlisted shape
 * name or a glow outside 0 to 1 through the view that held it, so the error belongs to that value.
 */
#include "game/battle/HelmetLook.h"

#include <algorithm>

#include "engine/core/JsonView.h"
#include "game/battle/PlayerInformation.h"

namespace Korvane::Data {

const std::vector<std::string>& HelmetLook::Shapes() {
    static const std::vector<std::string> shapes = {"round", "pointed",   "horned", "crested", "crown",
                                                    "hood",  "wide-brim", "plumed", "winged"};
    return shapes;
}

// The match is exact and case-sensitive: "horned" is known, "Horned" is not.
bool HelmetLook::IsKnownShape(const std::string& shape) {
    const auto& s = Shapes();
    return std::find(s.begin(), s.end(), shape) != s.end();
}

HelmetLook HelmetLook::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"Shape", "HelmetColor", "PlumeColor", "Glow"});
    HelmetLook look;
    if (auto shape = view.Optional("Shape")) {
        look.Shape = shape->String();
        if (!IsKnownShape(look.Shape)) {
            std::string list;
            for (const auto& s : Shapes()) list += (list.empty() ? "" : ", ") + s;
            shape->Fail("\"" + look.Shape + "\" is not a helmet shape (" + list + ")");
        }
    }
    if (auto c = view.Optional("HelmetColor")) look.HelmetColor = PlayerInformation::ReadColor(*c);
    // Has to sit between the two colour reads: a file with only HelmetColor gets a plume of the
    // same colour, and a PlumeColor read next still wins.
    look.PlumeColor = look.HelmetColor;
    if (auto c = view.Optional("PlumeColor")) look.PlumeColor = PlayerInformation::ReadColor(*c);
    if (auto glow = view.Optional("Glow")) {
        look.Glow = glow->Float();
        if (look.Glow < 0.0f || look.Glow > 1.0f) glow->Fail("expected a glow from 0 to 1");
    }
    return look;
}

}  // namespace Korvane::Data
