#pragma once
// Position, rotation and scale of a scene object relative to its parent, with the world
// values derived (and cached) from the chain of parents.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    // An object-to-world affine map: the images of the three local axes (scaled) and of the origin.
    struct Matrix {
        Vec3 c0, c1, c2, t;
    };

    explicit Transform(GameObject& owner) : _gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return _gameObject; }

    Vec3 localPosition() const { return _localPosition; }
    Quat localRotation() const { return _localRotation; }
    Vec3 localScale() const { return _localScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetPositionAndRotation(Vec3 p, Quat r);

    // The world map of this object, cached and refreshed only after this transform or one above
    // it moved: a still object costs nothing to draw again. Each level composes its parent's
    // map with its own position, rotation and scale.
    const Matrix& worldMatrix() const;

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    // Asks for the lines a move and the next read of the world values touch, ahead of a
    // walk over thousands of transforms.
    void Prefetch() const;

    Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child with exactly this name, or nullptr.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

private:
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;

    // What a move and the next read touch come first, in as few cache lines as possible.
    Transform* _parent = nullptr;
    // The world values need recomputing. A dirty transform's whole subtree is dirty too.
    mutable bool _dirty = true;
    // Every child has been marked dirty since this transform last was, and none has been
    // read since: a move need not visit them again (they may be thousands of cold objects).
    mutable bool _childrenDirty = false;
    // The world values are the identity (at the origin, unturned, unscaled), as of the last
    // recompute: children then take their local values as they are, without the arithmetic
    // (a level object holding thousands of walkers is such a parent).
    mutable bool _worldIdentity = false;
    // Set with _dirty and cleared after it (worldMatrix brings the world values up to date
    // first), so a clean map always sits under clean world values and a move reaches it.
    mutable bool _matrixDirty = true;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    mutable Vec3 _worldPosition{};
    mutable Quat _worldRotation{};
    mutable Vec3 _worldScale{1, 1, 1};
    GameObject& _gameObject;
    std::vector<Transform*> _children;
    mutable Matrix _worldMatrix{};
};

}  // namespace engine
