/*
 * Places objects in a tree by local position, rotation and scale, and derives world values from
 * the parent chain. Setters store local values and mark the whole subtree dirty; the world matrix
 * is cached and rebuilt when next read. SetParent moves a transform between a parent's children_
 * and the scene's roots_, and brings the owning scene and active state into line with the new
 * parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
std::uint64_t g_lastStamp = 1;
}

// Visits the whole subtree even where it is already dirty, so that each descendant gets a fresh
// stamp of its own.
void Transform::MarkDirty() {
    dirty_ = true;
    stamp_ = ++g_lastStamp;
    for (Transform* child : children_)
        child->MarkDirty();
}

std::uint64_t Transform::changeStamp() const {
    return stamp_;
}
std::uint64_t Transform::lastChangeStamp() {
    return g_lastStamp;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1), localScale_);
        // Scale applies first, then rotation, then translation: unrotated, with scale 2 and
        // position x 5, local x 1 lands at x 7 in the parent. Asking the parent for its matrix
        // rebuilds any dirty ancestors first.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies axis by axis and leaves rotation out: a parent scale of (2, 1, 1) and a local one of
// (1, 3, 1) give (2, 3, 1).
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0));
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion r = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 d = worldTarget - position();
    // Too close to give a direction, so the rotation stays as it is.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

// Counts a transform as a child of itself, which lets SetParent refuse itself and its descendants
// with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::RemoveChild(Transform* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (*it == child) {
            children_.erase(it);
            return;
        }
    }
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // A loop in the tree would make the recursion in MarkDirty and the walk in root() endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject()->name() + "' cannot become a child of its own descendant");
        return;
    }
    // World values must be read while the old parent is still in place.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    GameObject* go = gameObject();
    if (parent_)
        parent_->RemoveChild(this);
    else if (go->scene_)
        go->scene_->RemoveRoot(this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        Scene* target = newParent->gameObject()->scene_;
        if (target && target != go->scene_) Runtime::Current().MoveSubtree(go, *target);
    } else if (go->scene_) {
        go->scene_->AddRoot(this);
    }
    if (keepWorld) {
        // Set directly, so that the one MarkDirty below covers all three fields. Under an
        // unrotated parent at x 10 with scale 2, world x 14 becomes local 2 and world scale 6
        // becomes 3.
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            newParent ? glm::normalize(glm::inverse(newParent->rotation()) * worldRot) : worldRot;
        if (newParent) {
            // An axis on which the parent's scale is 0 gets local scale 0, which avoids dividing
            // by zero.
            const Vector3 ps = newParent->lossyScale();
            localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                  ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    go->UpdateActiveInHierarchy(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        if (!gameObject()->scene_) return 0;
        list = &gameObject()->scene_->roots_;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] == this) return static_cast<int>(i);
    return -1;
}

// The index counts places after this transform is taken out: in A, B, C, moving A to 2 gives B, C,
// A. Out-of-range values are clamped, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        if (!gameObject()->scene_) return;
        list = &gameObject()->scene_->roots_;
    }
    std::erase(*list, this);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name() == head) {
            if (slash == std::string_view::npos) return child;
            // Siblings may share a name, so a failed branch does not end the search.
            if (Transform* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // Iterates over a copy, because each SetParent call erases the child from children_.
    auto kids = children_;
    for (Transform* child : kids)
        child->SetParent(nullptr, true);
}

} // namespace engine
