#pragma once
// Transform (position, rotation, scale in a hierarchy) and RectTransform (user-interface layout).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
public:
    ~Transform() override;

    // Local placement, relative to the parent.
    Vec3 localPosition() const;
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    /// Local Euler angles in degrees, each read back in [0, 360).
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);

    // World placement.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    /// Scale in the world, ignoring any skew from rotated parents.
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    /// Turns so that forward points at `target`, with up as close to `worldUp` as it can.
    void LookAt(const Vec3& target, const Vec3& worldUp = math::Up);
    void LookAt(const Transform& target, const Vec3& worldUp = math::Up) {
        LookAt(target.position(), worldUp);
    }
    /// Rotates by Euler angles in degrees, about its own axes or the world's.
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Translate(const Vec3& offset, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Moves under `parent` (null: the root), last among its new siblings. With
    /// worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    /// Child `index` in sibling order, or null when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    /// Moves among its siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// A descendant by name, or by a path of names separated by "/"; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();
    /// True for a RectTransform.
    bool isRect() const { return isRect_; }

    // Change counting, for systems that mirror Transforms (the physics world): remembering a
    // count and comparing it later tells cheaply whether anything moved since.
    /// Grows by at least one on every change of placement (position, rotation, scale, parent)
    /// of any Transform on the calling thread; scenes run on one thread each.
    static uint64_t changeCount();
    /// Grows whenever this Transform's world placement may have changed since it was last read:
    /// its own change or a parent's.
    uint64_t version() const { return version_; }

protected:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    virtual void OnParentChanged() {}
    Vec3 localPosition_{0, 0, 0};
    bool isRect_ = false;
    mutable bool dirty_ = true;
    uint64_t version_ = 0;
    static thread_local uint64_t changeCount_;

private:
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
};

/// A rectangle in its parent's rectangle: anchors, pivot, anchored position and size.
/// Units are the canvas's (the 1080 × 1920 reference), +Y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  ///< x, y: the minimum corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Transform {
public:
    RectTransform() { isRect_ = true; }

    /// Lower-left anchor as a fraction of the parent's rectangle. = (0.5, 0.5)
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a);
    /// Upper-right anchor as a fraction of the parent's rectangle. = (0.5, 0.5)
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Pivot as a fraction of the own rectangle; position and rotation are about it. = (0.5, 0.5)
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p);
    /// Pivot position relative to the anchors' reference point. = (0, 0)
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p);
    /// Size beyond the anchors' span (the plain size when both anchors coincide). = (100, 100)
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s);
    /// Sets the size along one axis (0 = x, 1 = y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Fills the parent: anchors (0,0)-(1,1), no offset.
    void Stretch();

    /// The rectangle in local space (origin at the pivot).
    Rect rect() const;
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    /// The axis-aligned bounds of the world corners, in the xy plane.
    Rect worldRect() const;

    /// The parent's local rectangle, or for a root the own sizeDelta as a free rectangle.
    Rect ParentRect() const;

private:
    friend class Transform;
    void ApplyLayout();  // recompute localPosition from anchors
    void MarkSubtreeDirty();
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0}, sizeDelta_{100, 100};
};

// ---- GameObject searches that walk the hierarchy ----

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_)
        for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
