/*
 * Keeps the list of enabled rigs in step with their enable and disable calls, and searches it for
 * the one the camera should follow.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

void VirtualCamera::OnEnable() { scene().System<VirtualCameraRegistry>().Add(this); }
void VirtualCamera::OnDisable() { scene().System<VirtualCameraRegistry>().Remove(this); }

VirtualCamera* VirtualCamera::Live(Scene& scene) {
    const VirtualCameraRegistry* registry = scene.FindSystem<VirtualCameraRegistry>();
    if (!registry) return nullptr;
    VirtualCamera* best = nullptr;
    // The strict comparison keeps the earlier rig on a tie: priorities 1, 5, 5 give the second.
    for (VirtualCamera* rig : registry->rigs())
        if (!best || rig->Priority > best->Priority) best = rig;
    return best;
}

void VirtualCameraRegistry::Add(VirtualCamera* rig) {
    if (std::find(_rigs.begin(), _rigs.end(), rig) == _rigs.end()) _rigs.push_back(rig);
}

void VirtualCameraRegistry::Remove(VirtualCamera* rig) { std::erase(_rigs, rig); }

}  // namespace engine
