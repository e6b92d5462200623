/*
 * Ray tests, world bounds and change tracking for the box, sphere, capsule, mesh and quad
 * colliders. Collider::Raycast carries a world ray into the collider's rotated frame, lets the
 * shape's LocalRaycast find distance, normal and texture coordinate there, and carries the result
 * back. Scale goes into the shape rather than the ray, through ScaledHalfExtents or the scaled
 * vertices, and the same half extents feed Collider::bounds. Setters store their value and then
 * call ShapeChanged, which passes the change to the PhysicsSystem that OnEnable registered the
 * collider with.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <limits>

namespace engine {

namespace {
// Compared with a single direction component in the box and quad tests, but with a squared length
// in the capsule test, where it stands for a sideways part of about 3e-5.
constexpr float kParallel = 1e-9f;
// A half extent, not a full depth: an unrotated quad gets bounds 0.01 deep. Scale does not change
// it, and the quad's ray test ignores it.
constexpr float kQuadThickness = 0.005f;

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}
float Face01(float value, float half) {
    return half > 0 ? math::Clamp01((value / half + 1) * 0.5f) : 0.5f;
}
// Nearest t >= 0 where the ray enters the sphere (c, r); false if it misses.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    // The quadratic is solved without its d·d factor, so d must have unit length. Only the nearer
    // root is tried: from inside the sphere it is negative, which counts as a miss.
    const Vector3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float q = glm::dot(oc, oc) - r * r;
    const float disc = b * b - q;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}
} // namespace

// ---------------------------------------------------------------- Collider

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void Collider::SetIsTrigger(bool value) {
    // An unchanged value returns early, so the physics system is not asked to update for nothing.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}
void Collider::SetFriction(float value) {
    friction_ = std::max(0.0f, value);
    ShapeChanged();
}
void Collider::SetBounciness(float value) {
    bounciness_ = math::Clamp01(value);
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // A setter may run while the collider has no slot or no Runtime exists. The value is then just
    // stored, with nobody to notify.
    if (slot_ >= 0 && Runtime::HasCurrent())
        if (auto* sys = Runtime::Current().FindSystem<PhysicsSystem>()) sys->ColliderChanged(this);
}

void Collider::OnEnable() {
    Runtime::Current().GetSystem<PhysicsSystem>().AddCollider(this);
}
void Collider::OnDisable() {
    // Unlike OnEnable, this copes with the system being absent and then does nothing.
    if (auto* sys = Runtime::Current().FindSystem<PhysicsSystem>()) sys->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A mesh collider never belongs to a body, even when its object has one. For other shapes, a
    // body that is found but inactive or disabled counts as none, and the search does not go on
    // past it.
    if (type() == ColliderType::Mesh) return nullptr;
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

Bounds Collider::bounds() const {
    if (!inWorld()) return {};
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const glm::mat3 r = glm::mat3_cast(t->rotation());
    const Vector3 h = ScaledHalfExtents(scale);
    Bounds b;
    b.center = t->TransformPoint(center_);
    // r[i] is the collider's local axis i in world space, so summing absolute parts gives the
    // tightest world box around the rotated local one. With half extents of 1 and a 45 degree turn
    // about y, the x extent is 0.707 + 0.707 = 1.414.
    for (int axis = 0; axis < 3; ++axis)
        b.extents[axis] =
            std::abs(r[0][axis]) * h.x + std::abs(r[1][axis]) * h.y + std::abs(r[2][axis]) * h.z;
    return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!inWorld()) return false;
    const Transform* tr = transform();
    const Vector3 scale = tr->lossyScale();
    const Quaternion rot = tr->rotation();
    const Quaternion inv = glm::inverse(rot);
    const Vector3 pos = tr->TransformPoint(center_);
    // Only position and rotation are undone. Rotation keeps lengths, so the t found locally is
    // also the distance along the world ray; undoing scale here would break that.
    const Vector3 o = inv * (ray.origin - pos);
    const Vector3 d = inv * ray.direction;
    float t = 0;
    Vector3 n(0);
    Vector2 uv(0);
    // hit is written only after this check, so a miss leaves the caller's value as it was.
    if (!LocalRaycast(o, d, scale, maxDistance, t, n, uv) || t > maxDistance) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = glm::normalize(rot * n);
    hit.textureCoord = uv;
    return true;
}

// ---------------------------------------------------------------- Box

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

Vector3 BoxCollider::ScaledHalfExtents(const Vector3& scale) const {
    // The absolute value keeps extents positive under mirrored scale: size 2 at scale -3 gives 3.
    return glm::abs(size_ * scale) * 0.5f;
}

bool BoxCollider::LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance,
                               float& t, Vector3& normal, Vector2& uv) const {
    // Slab test: the ray is inside the box where its intervals between the three pairs of faces
    // overlap. tmin is the latest entry, tmax the earliest exit, and enterAxis the pair entered
    // last, which is the face that is hit. With half extent 1, origin x -5 and direction +x, the x
    // interval is 4 to 6, so the hit is at 4 with normal -x.
    const Vector3 h = ScaledHalfExtents(scale);
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to a pair of faces never crosses them, so it either lies between them
        // throughout or misses the box. Handling it here also avoids dividing by zero.
        if (std::abs(d[a]) < kParallel) {
            if (std::abs(o[a]) > h[a]) return false;
            continue;
        }
        float t1 = (-h[a] - o[a]) / d[a];
        float t2 = (h[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = a;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // Starting inside (or on the surface, leaving) is not a hit.
    if (enterAxis < 0 || tmin < 0 || tmin > maxDistance) return false;
    t = tmin;
    normal = Vector3(0);
    const float sign = d[enterAxis] > 0 ? -1.0f : 1.0f;
    normal[enterAxis] = sign;
    const Vector3 p = o + d * t;
    // The sign mirrors one coordinate between opposite faces, so a texture runs the same way on
    // both when each is seen from outside.
    switch (enterAxis) {
    case 0:
        uv = {Face01(sign * p.z, h.z), Face01(p.y, h.y)};
        break;
    case 1:
        uv = {Face01(p.x, h.x), Face01(sign * p.z, h.z)};
        break;
    default:
        uv = {Face01(-sign * p.x, h.x), Face01(p.y, h.y)};
        break;
    }
    return true;
}

// ---------------------------------------------------------------- Sphere

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    ShapeChanged();
}

Vector3 SphereCollider::ScaledHalfExtents(const Vector3& scale) const {
    // The largest axis scale wins, so the shape stays a sphere: radius 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    return Vector3(radius_ * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z)));
}

bool SphereCollider::LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance,
                                  float& t, Vector3& normal, Vector2& uv) const {
    const float r = ScaledHalfExtents(scale).x;
    if (glm::dot(o, o) <= r * r) return false;
    if (!RaySphere(o, d, Vector3(0), r, t) || t > maxDistance) return false;
    normal = (o + d * t) / r;
    uv = Vector2(0);
    return true;
}

// ---------------------------------------------------------------- Capsule

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // direction_ is used to index vectors, so a bad axis is refused and the old one kept.
    if (axis < 0 || axis > 2) {
        Log::Warning("Capsule direction must be 0, 1 or 2; got " + std::to_string(axis), this);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

// Height includes both round ends. Radius 0.5 and height 2 at scale 1 leave a half segment of 0.5,
// while a height of 1 or less leaves 0 and the capsule becomes a sphere. The radius follows the
// larger scale of the two axes across the capsule.
void CapsuleCollider::ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const {
    const int a = direction_;
    radius = radius_ * MaxAbs(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    halfSegment = std::max(0.0f, height_ * std::abs(scale[a]) * 0.5f - radius);
}

Vector3 CapsuleCollider::ScaledHalfExtents(const Vector3& scale) const {
    float r = 0, hs = 0;
    ScaledDimensions(scale, r, hs);
    Vector3 h(r);
    h[direction_] += hs;
    return h;
}

bool CapsuleCollider::LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale,
                                   float maxDistance, float& t, Vector3& normal, Vector2& uv) const {
    float r = 0, hs = 0;
    ScaledDimensions(scale, r, hs);
    const int a = direction_;
    Vector3 axis(0);
    axis[a] = 1;
    // Inside: the origin is within r of the inner segment.
    const Vector3 closest = axis * std::clamp(o[a], -hs, hs);
    if (glm::dot(o - closest, o - closest) <= r * r) return false;

    float best = std::numeric_limits<float>::infinity();
    // Dropping the part along the axis turns the side test into a ray against a circle. For r 0.5
    // and a ray from x -2 along +x past a y capsule, A is 1, B -2 and C 3.75, giving tc = 2 - 0.5
    // = 1.5. A ray along the axis has A near 0 and can only meet the ends.
    const Vector3 op = o - axis * o[a];
    const Vector3 dp = d - axis * d[a];
    const float A = glm::dot(dp, dp);
    if (A > kParallel) {
        const float B = glm::dot(op, dp);
        const float C = glm::dot(op, op) - r * r;
        const float disc = B * B - A * C;
        if (disc >= 0) {
            const float tc = (-B - std::sqrt(disc)) / A;
            // The circle test treats the cylinder as endless, so hits beyond the straight part are
            // dropped and left to the end spheres.
            if (tc >= 0 && std::abs(o[a] + d[a] * tc) <= hs) {
                best = tc;
                const Vector3 p = o + d * tc;
                normal = (p - axis * p[a]) / r;
            }
        }
    }
    // Whole spheres are tested, though half of each lies within the cylinder. Since the origin is
    // outside the capsule, the nearest hit is still on its outer surface.
    for (float end : {-hs, hs}) {
        float ts = 0;
        if (RaySphere(o, d, axis * end, r, ts) && ts < best) {
            best = ts;
            normal = (o + d * ts - axis * end) / r;
        }
    }
    if (best > maxDistance) return false;
    t = best;
    uv = Vector2(0);
    return true;
}

// ---------------------------------------------------------------- Mesh

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    // Both checks come before any member changes, so a refused mesh leaves the previous one in
    // use. LocalRaycast relies on them and reads vertices without range checks.
    if (indices.size() % 3 != 0) {
        Log::Error("MeshCollider: index count " + std::to_string(indices.size()) + " is not a multiple of 3",
                   this);
        return false;
    }
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::Error("MeshCollider: index " + std::to_string(i) + " is out of range (" +
                           std::to_string(vertices.size()) + " vertices)",
                       this);
            return false;
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    localMin_ = localMax_ = Vector3(0);
    if (!vertices_.empty()) {
        localMin_ = localMax_ = vertices_.front();
        for (const Vector3& v : vertices_) {
            localMin_ = glm::min(localMin_, v);
            localMax_ = glm::max(localMax_, v);
        }
    }
    ShapeChanged();
    return true;
}

// A mesh spanning x from 1 to 3 gets a half extent of 3, so its box covers -3 to 3: never too
// small, but looser for off-centre meshes.
Vector3 MeshCollider::ScaledHalfExtents(const Vector3& scale) const {
    // Bounds are kept symmetric about the frame origin so Collider::bounds stays exact enough.
    return glm::max(glm::abs(localMin_ * scale), glm::abs(localMax_ * scale));
}

bool MeshCollider::LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance,
                                float& t, Vector3& normal, Vector2& uv) const {
    float best = std::numeric_limits<float>::infinity();
    // Every triangle is tested, so the cost grows with the mesh. u and v are the hit's weights
    // along e1 and e2: 0.7 and 0.4 sum to 1.1, which is outside.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vector3 a = vertices_[indices_[i]] * scale;
        const Vector3 b = vertices_[indices_[i + 1]] * scale;
        const Vector3 c = vertices_[indices_[i + 2]] * scale;
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 p = glm::cross(d, e2);
        const float det = glm::dot(e1, p);
        // This skips triangles edge-on to the ray and those without area, whose cross product
        // could not be normalized below.
        if (std::abs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        const Vector3 s = o - a;
        const float u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) * inv;
        if (v < 0 || u + v > 1) continue;
        const float tt = glm::dot(e2, q) * inv;
        if (tt <= 0 || tt >= best) continue;
        best = tt;
        Vector3 n = glm::normalize(glm::cross(e1, e2));
        // The normal is turned against the ray, so both sides can be hit and winding does not
        // matter.
        normal = glm::dot(n, d) > 0 ? -n : n;
    }
    if (best > maxDistance) return false;
    t = best;
    uv = Vector2(0);
    return true;
}

// ---------------------------------------------------------------- Quad

void QuadCollider::SetSize(const Vector2& s) {
    size_ = s;
    ShapeChanged();
}

Vector3 QuadCollider::ScaledHalfExtents(const Vector3& scale) const {
    return {std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f, kQuadThickness};
}

bool QuadCollider::LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance,
                                float& t, Vector3& normal, Vector2& uv) const {
    if (std::abs(d.z) < kParallel) return false;
    // The quad lies in the local z = 0 plane. From z -2 along +z this gives 2, and the normal
    // points to -z, the side the ray came from. An origin in the plane gives 0, which is no hit.
    const float tt = -o.z / d.z;
    if (tt <= 0 || tt > maxDistance) return false;
    const Vector3 h = ScaledHalfExtents(scale);
    const Vector3 p = o + d * tt;
    if (std::abs(p.x) > h.x || std::abs(p.y) > h.y) return false;
    t = tt;
    normal = Vector3(0, 0, o.z < 0 ? -1.0f : 1.0f);
    uv = {Face01(p.x, h.x), Face01(p.y, h.y)};
    return true;
}

} // namespace engine
