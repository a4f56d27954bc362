/*
 * Converts points between world, view, pixel and viewport space, and picks the camera a scene
 * renders with. The way out is WorldToView then ViewToScreen; ScreenToWorldPoint undoes both in
 * one step from the same HalfExtent, so a change to one direction must be mirrored in the other.
 * Enabling a camera lists it in the scene's RenderRegistry, which is where Main looks.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trig.h"
#include "engine/render/Renderer.h"

namespace engine {

// At least one pixel each way, so that aspect() and the viewport conversions never divide by zero.
void Camera::SetPixelSize(int width, int height) {
    _pixelWidth = std::max(1, width);
    _pixelHeight = std::max(1, height);
}

Vec2 Camera::HalfExtent() const {
    // In perspective this is the half height at depth 1: 60 degrees gives tan(30) = 0.577, which
    // callers multiply by the depth.
    float halfH = orthographic ? orthographicSize : math::Tan(fieldOfView * kDeg2Rad * 0.5f);
    return {halfH * aspect(), halfH};
}

Vec3 Camera::WorldToView(Vec3 world) const {
    const Transform& t = transform();
    return t.rotation().Inverse() * (world - t.position());
}

Vec3 Camera::ViewToScreen(Vec3 v) const {
    Vec2 half = HalfExtent();
    float nx, ny;
    if (orthographic) {
        nx = v.x / half.x;
        ny = v.y / half.y;
    } else {
        // Keeps the division finite at the camera's own plane. A point behind keeps its negative
        // depth and comes out mirrored, so callers must look at the returned z.
        float z = std::fabs(v.z) < 1e-6f ? 1e-6f : v.z;
        nx = v.x / (z * half.x);
        ny = v.y / (z * half.y);
    }
    // y turns over here: ny = 1, the top of the view, becomes pixel row 0.
    return {(nx + 1.0f) * 0.5f * static_cast<float>(_pixelWidth), (1.0f - ny) * 0.5f * static_cast<float>(_pixelHeight),
            v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewToScreen(WorldToView(world)); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(_pixelWidth), s.y / static_cast<float>(_pixelHeight), s.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 half = HalfExtent();
    float nx = screen.x / static_cast<float>(_pixelWidth) * 2.0f - 1.0f;
    float ny = 1.0f - screen.y / static_cast<float>(_pixelHeight) * 2.0f;
    Vec3 v = orthographic ? Vec3{nx * half.x, ny * half.y, screen.z}
                          : Vec3{nx * half.x * screen.z, ny * half.y * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * v;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint(
        {viewport.x * static_cast<float>(_pixelWidth), viewport.y * static_cast<float>(_pixelHeight), viewport.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // In perspective the rays fan out from the camera's position through the near-plane point.
    return Ray(origin, origin - transform().position());
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    return ScreenPointToRay(
        Vec2{viewport.x * static_cast<float>(_pixelWidth), viewport.y * static_cast<float>(_pixelHeight)});
}

void Camera::OnEnable() { scene().System<RenderRegistry>().AddCamera(this); }
void Camera::OnDisable() { scene().System<RenderRegistry>().RemoveCamera(this); }

Camera* Camera::Main() {
    Scene* s = Scene::Current();
    return s ? Main(*s) : nullptr;
}

Camera* Camera::Main(Scene& scene) {
    RenderRegistry* reg = scene.FindSystem<RenderRegistry>();
    if (!reg) return nullptr;
    Camera* best = nullptr;
    // The lower InstanceId wins a tie, so the choice does not depend on the registry's order.
    for (Camera* c : reg->cameras())
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->InstanceId() < best->InstanceId()))
            best = c;
    return best;
}

}  // namespace engine
