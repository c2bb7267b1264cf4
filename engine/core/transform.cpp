/*
 * Keeps a tree of placements and computes world matrices lazily. Setters store local values and
 * call MarkDirty, which flags the transform and its descendants; localToWorldMatrix rebuilds a
 * flagged matrix on the next read, asking the parent first. World setters convert through the
 * parent into local values. For a rectangle, local x and y are derived from its anchors, its pivot
 * and the parent's rectangle, so a layout change has to flag the subtree too. Sibling order lives
 * in the parent's child list, or in the scene's root list when there is no parent.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Transform::~Transform() = default;

Vec3 Transform::localPosition() const {
    if (!isRect_) return localPosition_;
    const auto* rt = static_cast<const RectTransform*>(this);
    Rect p = rt->ParentRect();
    // The reference point lies between the anchors at the pivot's fraction. With a parent spanning
    // (-100,-50) to (100,50) and both anchors at (1,1), it is (100,50), so an anchoredPosition of
    // (-10,-10) gives (90,40).
    Vec2 anchorRef = glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot());
    Vec2 ref = p.min() + Vec2(p.width, p.height) * anchorRef;
    Vec2 xy = ref + rt->anchoredPosition();
    return {xy.x, xy.y, localPosition_.z};
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (isRect_) {
        auto* rt = static_cast<RectTransform*>(this);
        Rect pr = rt->ParentRect();
        Vec2 anchorRef = glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot());
        Vec2 ref = pr.min() + Vec2(pr.width, pr.height) * anchorRef;
        // Inverts localPosition(), which ignores the stored x and y of a rectangle; only z is read
        // back from localPosition_.
        rt->anchoredPosition_ = Vec2(p.x, p.y) - ref;
    }
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

thread_local uint64_t Transform::changeCount_ = 0;

// Read here, in the variable's own file, rather than inline in every caller: the optimised
// sanitizer build's null check misreads a thread-local class member reached from another file.
uint64_t Transform::changeCount() {
    return changeCount_;
}

// The count grows once per transform visited: moving a clean parent with three clean leaf children
// adds 4.
void Transform::MarkDirty() {
    // Every placement change passes here, so counting here misses none. The version moves only
    // when the matrix goes from read to dirty: nobody can have read a dirty one since it changed.
    ++changeCount_;
    if (dirty_) return;  // a dirty transform's descendants are dirty already
    dirty_ = true;
    // Two moves with no matrix read between them raise this once, so a watcher of version() has to
    // read the matrix to notice the next move.
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.0f), localPosition()) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        // Reading the parent's matrix cleans it first, so a clean transform has clean ancestors.
        // The early return in MarkDirty relies on that.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    // Built from rotations alone, so scale, even a negative one, does not show up here.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // A target at the own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = math::FromEuler(eulerDegrees);
    // Multiplying on the right turns about the own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::Translate(const Vec3& offset, Space space) {
    // A Self offset is rotated but not scaled, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Same parent: only the sibling order changes. A null parent is excluded, so a transform
    // without one still runs the full path and ends up last among the roots.
    if (newParent == parent_ && newParent) {
        SetAsLastSibling();
        return;
    }
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) {
            Log::Error("SetParent: ", gameObject()->name(), " cannot go under its own descendant ",
                       newParent->gameObject()->name());
            return;
        }
    }
    // The world placement has to be read before the links change, since it is computed through the
    // old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Scene* scene = gameObject()->scene();
    if (parent_)
        std::erase(parent_->children_, this);
    else if (parent_ == nullptr && gameObject()->transform() == this)
        scene->RemoveRoot(gameObject());
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene->AddRoot(gameObject());
    dirty_ = false;  // force the propagation below
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the new parent's scale: world 4 under a parent of 2 gives local 2. On an
        // axis where the parent's scale is 0, the world value is used as it is.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    OnParentChanged();
    gameObject()->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy()
                                                  : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> rootList;
    if (parent_) {
        list = &parent_->children_;
    } else {
        for (GameObject* g : gameObject()->scene()->roots()) rootList.push_back(g->transform());
        list = &rootList;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        std::erase(list, this);
        // Clamped after the removal, so the index counts the other siblings: moving A to 2 in A,
        // B, C leaves B, C and gives B, C, A.
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, this);
    } else {
        auto& list = gameObject()->scene()->roots_;
        std::erase(list, gameObject());
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, gameObject());
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // Each name is matched against direct children, and the first match is taken without
        // backtracking to a later sibling of the same name.
        for (Transform* c : at->children_)
            if (c->gameObject()->name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    // Still at the start only when the path was empty, which counts as not found.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at the transform itself, so it counts as its own child; a null ancestor gives false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// ---- RectTransform ----

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (p && p->isRect()) return static_cast<RectTransform*>(p)->rect();
    // Without a rectangle as parent the result is empty, so the anchors drop out: the size is
    // sizeDelta_ and the local position is anchoredPosition_.
    return {};
}

Rect RectTransform::rect() const {
    Rect p = ParentRect();
    // A 1080 × 1920 parent, anchors (0,0)-(1,0.5) and sizeDelta (-20,0) give 1060 × 960; a centred
    // pivot then puts the minimum corner at (-530,-480).
    Vec2 size = Vec2(p.width, p.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::MarkSubtreeDirty() {
    // The own position and every descendant's depend on this rectangle.
    dirty_ = false;
    MarkDirty();
}

// The anchor and pivot setters leave anchoredPosition_ and sizeDelta_ alone, so the rectangle
// itself may move or resize.
void RectTransform::SetAnchorMin(Vec2 a) {
    anchorMin_ = a;
    MarkSubtreeDirty();
}
void RectTransform::SetAnchorMax(Vec2 a) {
    anchorMax_ = a;
    MarkSubtreeDirty();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    MarkSubtreeDirty();
}
void RectTransform::SetPivot(Vec2 p) {
    pivot_ = p;
    MarkSubtreeDirty();
}
void RectTransform::SetAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    MarkSubtreeDirty();
}
void RectTransform::SetSizeDelta(Vec2 s) {
    sizeDelta_ = s;
    MarkSubtreeDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect p = ParentRect();
    // The anchors' span is taken off because rect() adds it back: size 500 with anchors 0 to 1 in
    // a parent 1080 wide stores -580. A later change of the parent's width changes the size again.
    float span = axis == 0 ? p.width * (anchorMax_.x - anchorMin_.x)
                           : p.height * (anchorMax_.y - anchorMin_.y);
    if (axis == 0)
        sizeDelta_.x = size - span;
    else
        sizeDelta_.y = size - span;
    MarkSubtreeDirty();
}

// The pivot can stay as it is: the reference point sits at the same fraction of the parent as the
// pivot does of the own rectangle, so the edges coincide.
void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {0, 0};
    sizeDelta_ = {0, 0};
    MarkSubtreeDirty();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::worldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared;
    // a 100 × 100 square turned by 45 degrees about z gives bounds about 141 wide.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
