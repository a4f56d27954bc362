/*
 * Keeps the scene's RenderRegistry in step: a light is listed there only while enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::OnEnable() { scene().System<RenderRegistry>().AddLight(this); }
void Light::OnDisable() { scene().System<RenderRegistry>().RemoveLight(this); }

}  // namespace engine
