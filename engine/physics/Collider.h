#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Rigidbody;
class PhysicsSystem;
struct RaycastHit;

enum class ColliderType { Box, Sphere, Capsule, Mesh, Quad };

// A shape in the physics world, placed by its object's transform (position,
// rotation, lossy scale) and offset by center in local space. A collider on an
// object with a Rigidbody, or below one, moves with that body; any other is
// static. Static ones may still be moved through their transform: they are
// teleported before the next step or query.
class Collider : public Component {
public:
    bool wantsUpdate() const override { return false; }

    virtual ColliderType type() const = 0;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Surface friction (combined by product) and restitution.
    float friction() const { return friction_; }
    void SetFriction(float value);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value);

    // The enabled Rigidbody this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds; empty (zero) while not in the world.
    Bounds bounds() const;

    // Ray test against this collider alone (world space), same rules as Physics::Raycast.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

    // True while the collider takes part in the physics world.
    bool inWorld() const { return slot_ >= 0; }
    // Creation order of colliders in the world; orders trigger messages and equal-distance hits.
    std::uint64_t serial() const { return serial_; }

protected:
    // Half extents of the shape's local box (scaled), around center.
    virtual Vector3 ScaledHalfExtents(const Vector3& scale) const = 0;
    // Shape-specific ray test in the collider's frame: origin o and unit
    // direction d relative to the scaled, rotated shape centre.
    virtual bool LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance,
                              float& t, Vector3& normal, Vector2& uv) const = 0;
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    Vector3 center_{0};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    int slot_ = -1;
    std::uint64_t serial_ = 0;
};

// A box of `size` (local units). Texture coordinates run 0-1 across each face
// as seen from outside, v up: the -Z face (the one a camera looking along +Z
// sees) has u along +X; +Z: u along -X; +X: u along +Z; -X: u along -Z;
// +Y (top, v along +Z) and -Y (bottom, v along -Z): u along +X.
class BoxCollider final : public Collider {
public:
    ColliderType type() const override { return ColliderType::Box; }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

protected:
    Vector3 ScaledHalfExtents(const Vector3& scale) const override;
    bool LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance, float& t,
                      Vector3& normal, Vector2& uv) const override;

private:
    Vector3 size_{1};
};

// The radius scales by the largest axis of the lossy scale.
class SphereCollider final : public Collider {
public:
    ColliderType type() const override { return ColliderType::Sphere; }
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    Vector3 ScaledHalfExtents(const Vector3& scale) const override;
    bool LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance, float& t,
                      Vector3& normal, Vector2& uv) const override;

private:
    float radius_ = 0.5f;
};

// Height is the full length including both caps, along `direction`
// (0 = X, 1 = Y, 2 = Z). The radius scales by the larger of the other two axes.
class CapsuleCollider final : public Collider {
public:
    ColliderType type() const override { return ColliderType::Capsule; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    // Scaled radius and half length of the inner segment.
    void ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const;

protected:
    Vector3 ScaledHalfExtents(const Vector3& scale) const override;
    bool LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance, float& t,
                      Vector3& normal, Vector2& uv) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// A triangle mesh in local space (three indices per triangle). Always static:
// on an object with a Rigidbody it is left out of the body. Rays hit both sides.
class MeshCollider final : public Collider {
public:
    ColliderType type() const override { return ColliderType::Mesh; }
    // Indices out of range or a count not a multiple of three are refused with a log message.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

protected:
    Vector3 ScaledHalfExtents(const Vector3& scale) const override;
    bool LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance, float& t,
                      Vector3& normal, Vector2& uv) const override;

private:
    friend class PhysicsSystem;
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
    Vector3 localMin_{0}, localMax_{0};
};

// A flat rectangle in the local XY plane, facing -Z, of `size` (local units),
// like the primitive quad. Texture coordinates: u along +X, v along +Y, 0-1
// across it. Rays hit both sides; in the simulation it is a very thin box.
class QuadCollider final : public Collider {
public:
    ColliderType type() const override { return ColliderType::Quad; }
    Vector2 size() const { return size_; }
    void SetSize(const Vector2& s);

protected:
    Vector3 ScaledHalfExtents(const Vector3& scale) const override;
    bool LocalRaycast(const Vector3& o, const Vector3& d, const Vector3& scale, float maxDistance, float& t,
                      Vector3& normal, Vector2& uv) const override;

private:
    Vector2 size_{1, 1};
};

} // namespace engine
