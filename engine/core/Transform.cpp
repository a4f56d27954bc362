/*
 * Keeps position, rotation and scale relative to a parent and works out the world values only when
 * they are read. The local setters go through MarkDirty, which passes the change down the
 * children; readers go through UpdateWorld, which brings the ancestors up to date first.
 * World-space setters convert into the parent's space and then use the local setters. The world
 * matrix has its own dirty flag, so reading a position does not build it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::MarkDirty() {
    // Already dirty means no one has read the world values since the last change, so the
    // subtree and its watchers have already been told.
    if (_dirty) return;
    // Both flags are set before the watchers are told, so one that reads the world values during
    // the call gets them recomputed from the new local ones.
    _dirty = true;
    _matrixDirty = true;
    _gameObject.NotifyTransformChanged();
    // Children told by an earlier change and not read since are still dirty. If an object moves
    // twice and only its own position is read in between, the second move stops here instead of
    // walking the subtree again.
    if (_childrenDirty) return;
    // By index: a watcher told above may re-parent.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->MarkDirty();
    _childrenDirty = true;
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    if (_parent) _parent->UpdateWorld();
    // Under a parent with no offset, turn or scale the local values already are the world values,
    // so the other branch just copies them.
    if (_parent && !_parent->_worldIdentity) {
        _parent->_childrenDirty = false;  // this child is clean now: the next move must visit it
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vec3::Scale(_parent->_worldScale, _localScale);
        _worldPosition =
            _parent->_worldPosition + _parent->_worldRotation * Vec3::Scale(_parent->_worldScale, _localPosition);
    } else {
        if (_parent) _parent->_childrenDirty = false;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
        _worldPosition = _localPosition;
    }
    _worldIdentity = _worldPosition == Vec3{} && _worldRotation == Quat::Identity() && _worldScale == Vec3{1, 1, 1};
    _dirty = false;
}

// Multiplies whole matrices because separate rotation and scale cannot hold skew. A child turned
// 45 degrees about z under a parent scaled (2, 1, 1) gets columns of about (1.41, 0.71) and
// (-1.41, 0.71), no longer at right angles.
const Transform::Matrix& Transform::worldMatrix() const {
    UpdateWorld();
    if (!_matrixDirty) return _worldMatrix;
    const Vec3 s = _localScale, p = _localPosition;
    // Most pieces of a figure are only placed and scaled: an unturned local map is the scale
    // alone, the same numbers the rotation would give without the arithmetic.
    const bool turned = !(_localRotation == Quat::Identity());
    const Matrix local = turned ? Matrix{_localRotation * Vec3{s.x, 0, 0}, _localRotation * Vec3{0, s.y, 0},
                                         _localRotation * Vec3{0, 0, s.z}, p}
                                : Matrix{{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, p};
    if (_parent) {
        const Matrix& m = _parent->worldMatrix();
        auto dir = [&m](Vec3 v) { return m.c0 * v.x + m.c1 * v.y + m.c2 * v.z; };
        if (turned) _worldMatrix = {dir(local.c0), dir(local.c1), dir(local.c2), dir(p) + m.t};
        else _worldMatrix = {m.c0 * s.x, m.c1 * s.y, m.c2 * s.z, dir(p) + m.t};
    } else {
        _worldMatrix = local;
    }
    _matrixDirty = false;
    return _worldMatrix;
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat r) {
    _localRotation = r;
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkDirty();
}

void Transform::Prefetch() const {
    // Addresses only: nothing of this transform is read, as it is not here yet.
    const char* self = reinterpret_cast<const char*>(this);
    __builtin_prefetch(self);
    __builtin_prefetch(self + 64);
    // Asks for the last byte of _worldScale, in case the field runs over into a further cache
    // line.
    __builtin_prefetch(reinterpret_cast<const char*>(&_worldScale) + sizeof(Vec3) - 1);
}

Vec3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}
Quat Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}
Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

namespace {
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    // An axis scaled to zero cannot be undone, so it gives 0 rather than infinity or NaN: 6 / 2 is
    // 3, 5 / 0 is 0.
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::SetPosition(Vec3 p) {
    if (_parent) _parent->UpdateWorld();
    if (_parent && !_parent->_worldIdentity) SetLocalPosition(_parent->InverseTransformPoint(p));
    else SetLocalPosition(p);
}

void Transform::SetRotation(Quat r) {
    if (_parent) _parent->UpdateWorld();
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    if (_parent && !_parent->_worldIdentity) SetLocalRotation(_parent->rotation().Inverse() * r);
    else SetLocalRotation(r);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    UpdateWorld();
    return _worldPosition + _worldRotation * Vec3::Scale(_worldScale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    return SafeDivide(_worldRotation.Inverse() * (world - _worldPosition), _worldScale);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // A tree being destroyed keeps its shape until it is gone: nothing moves in or out.
    if (_gameObject._destroyed || (parent && parent->_gameObject._destroyed)) {
        Log::Error("Cannot set the parent of '" + _gameObject.name() +
                   "' while it or its new parent is being destroyed");
        return;
    }
    // Read before the links change: a dirty transform would otherwise compute these from the new
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        if (_parent) {
            _localRotation = _parent->rotation().Inverse() * wr;
            _localScale = SafeDivide(ws, _parent->lossyScale());
            _localPosition = _parent->InverseTransformPoint(wp);
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    // MarkDirty returns early on a dirty transform, so the flag must be clear for the watchers and
    // children to hear of the move.
    _dirty = false;
    MarkDirty();
    _gameObject.OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& c = _parent->_children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& c = _parent->_children;
    std::erase(c, this);
    // Clamped to the size after removal, so a large index means last. In [A, B, C], moving A to 1
    // gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children)
        if (c->_gameObject.name() == name) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent's cycle check runs
    // through here.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

}  // namespace engine
