/*
 * Keeps the lists of enabled renderers, cameras and lights that a frame walks through; renderers
 * enter and leave as they are enabled and disabled.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

void Renderer::OnEnable() { scene().System<RenderRegistry>().Add(this); }
void Renderer::OnDisable() { scene().System<RenderRegistry>().Remove(this); }

void RenderRegistry::Add(Renderer* r) {
    if (r->_registryIndex < _renderers.size() && _renderers[r->_registryIndex] == r) return;
    r->_registryIndex = _renderers.size();
    _renderers.push_back(r);
}

// The last renderer fills the gap, so removal needs no search but changes the order. The index of
// r is reset last, since r may itself be that last one.
void RenderRegistry::Remove(Renderer* r) {
    std::size_t i = r->_registryIndex;
    if (i >= _renderers.size() || _renderers[i] != r) return;
    _renderers[i] = _renderers.back();
    _renderers[i]->_registryIndex = i;
    _renderers.pop_back();
    r->_registryIndex = static_cast<std::size_t>(-1);
}

// A plain search keeps the enabling order and shuts out duplicates.
void RenderRegistry::AddCamera(Camera* c) {
    if (std::find(_cameras.begin(), _cameras.end(), c) == _cameras.end()) _cameras.push_back(c);
}

void RenderRegistry::RemoveCamera(Camera* c) { std::erase(_cameras, c); }

void RenderRegistry::AddLight(Light* l) {
    if (std::find(_lights.begin(), _lights.end(), l) == _lights.end()) _lights.push_back(l);
}

void RenderRegistry::RemoveLight(Light* l) { std::erase(_lights, l); }

}  // namespace engine
