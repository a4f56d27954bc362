#pragma once
// The real camera of a scene: where the view is seen from (its object's transform: looking
// along forward, +z, with up as the screen's up) and how it projects.
//
// Screen points are pixels of the output with the origin at the top-left corner and y
// pointing down, the space of touches and of the draw list; their z is the distance in
// front of the camera along its forward axis, in world units. Viewport points are screen
// points divided by the output size (0..1, also from the top-left).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class Scene;

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;  // half the height of the view, world units
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Several cameras: the enabled one with the highest priority renders (ties: the first made).
    int priority = 0;

    // The output the camera projects onto; the window sets it every frame, tests set it directly.
    void SetPixelSize(int width, int height);
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    float aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // The ray from the near plane through a screen point (orthographic: parallel to forward).
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }
    Ray ViewportPointToRay(Vec2 viewport) const;

    // World point in the camera's own axes: x right, y up, z forward (depth).
    Vec3 WorldToView(Vec3 world) const;
    // View-space point to screen pixels (z kept as depth).
    Vec3 ViewToScreen(Vec3 view) const;
    // Half the height and width of the view at depth 1 (perspective) or at any depth (orthographic).
    Vec2 HalfExtent() const;

    // The rendering camera of the current scene, or of the given one; nullptr when none is enabled.
    static Camera* Main();
    static Camera* Main(Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _pixelWidth = 1080;
    int _pixelHeight = 2340;
};

}  // namespace engine
