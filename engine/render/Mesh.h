#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// A delta per vertex, mixed in by a SkinnedMeshRenderer's weight (0 to 100).
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals; // optional; empty keeps normals
};

// Triangle mesh data. Meshes are shared between renderers (std::shared_ptr);
// the renderer uploads one copy per mesh and re-uploads when version() moves.
//
// Primitive sizes follow the usual engine conventions: box 1x1x1, sphere of
// diameter 1, capsule and cylinder 2 high with radius 0.5 (along Y), plane
// 10x10 on XZ facing +Y, quad 1x1 on XY facing -Z. All centred on the origin.
class Mesh {
public:
    Mesh();

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;          // optional; multiplied with the material colour
    std::vector<std::uint32_t> indices; // triangles
    std::vector<BlendShape> blendShapes;

    // One shared, immutable instance per primitive.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // A new primitive with `segments` steps around a round one's axis and, for
    // a sphere or capsule, `arcSteps` steps over each quarter of its profile
    // (0: a quarter of the segments, at least 3).
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type, int segments = 24, int arcSteps = 0);

    // Call after editing the arrays in place: recomputes bounds, bumps version.
    void MarkChanged();
    void RecalculateNormals();
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }
    // Unique for the process, never reused: GPU caches key on it.
    std::uint64_t id() const { return id_; }
    int BlendShapeIndex(const std::string& shapeName) const;
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Whether the arrays agree (normals/uv/colors empty or one per vertex, indices in range).
    bool IsValid() const;

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

// Builds composite meshes in code: each Append* adds a transformed primitive
// (or another mesh) with an optional vertex colour.
class MeshBuilder {
public:
    MeshBuilder& Append(const Mesh& mesh, const Matrix4& transform, const Color& color = Color::White());
    MeshBuilder& AppendPrimitive(PrimitiveType type, const Vector3& position,
                                 const Vector3& scale = Vector3(1),
                                 const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                                 const Color& color = Color::White());
    MeshBuilder& AppendBox(const Vector3& center, const Vector3& size, const Color& color = Color::White()) {
        return AppendPrimitive(PrimitiveType::Box, center, size, Quaternion(1, 0, 0, 0), color);
    }
    std::size_t vertexCount() const { return mesh_->vertices.size(); }
    // Finishes and hands out the mesh; the builder starts over empty.
    std::shared_ptr<Mesh> Build(std::string name = "Composite");

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

} // namespace engine
