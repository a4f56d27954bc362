#pragma once
// Base of everything the scene renderer draws. An enabled renderer on an active object
// registers itself with its scene's render registry, so a frame visits only what is
// visible instead of searching every component.
//
// Drawing order: by sorting layer (ground, roads, objects, effects, overlay), then by
// sortingOrder, then back to front by view depth (standing shapes by the depth of their
// foot, flat ones by their far edge). A ground plane belongs in the Ground layer. Subclasses
// that override OnEnable or OnDisable must call the base versions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Camera;
class Light;

enum class SortingLayer : std::uint8_t {
    Ground = 0,   // the ground plane and what is painted on it
    Roads = 1,    // roads and ground decals (range circles, markers)
    Objects = 2,  // buildings, soldiers, props: depth-sorted among themselves
    Effects = 3,  // particles and flashes, over the objects
    Overlay = 4,  // world-space things that must stay on top (drag arrows)
};

enum class RendererKind : std::uint8_t { Mesh, Sprite, Line, Particles };

class Renderer : public Component {
public:
    SortingLayer sortingLayer;
    int sortingOrder = 0;

    RendererKind kind() const { return _kind; }

protected:
    Renderer(RendererKind kind, SortingLayer layer) : sortingLayer(layer), _kind(kind) { _receivesUpdates = false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RendererKind _kind;
    std::size_t _registryIndex = static_cast<std::size_t>(-1);
};

// The enabled renderers, cameras and lights of one scene (Scene::System<RenderRegistry>()).
class RenderRegistry : public SceneSystem {
public:
    explicit RenderRegistry(Scene&) {}
    void OnFrame(Scene&, FrameStage) override {}

    void Add(Renderer* r);
    void Remove(Renderer* r);
    // In no particular order; the renderer sorts what it draws.
    const std::vector<Renderer*>& renderers() const { return _renderers; }

    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return _cameras; }
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    const std::vector<Light*>& lights() const { return _lights; }

private:
    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
};

}  // namespace engine
