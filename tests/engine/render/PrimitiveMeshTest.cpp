// The unit shapes are closed, wound outward and fit the unit box. A wrong
// winding shows as missing faces under back-face culling; a gap as holes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShapeBatches.h"

namespace {

using engine::MeshLook;
using engine::PrimitiveMesh;
using engine::Vec3;

// Where the vertex shader puts a vertex on a capsule twice as long as wide
// (the halves pushed apart), so that the band between them counts as well.
Vec3 Placed(const engine::PrimitiveVertex& v) {
    return Vec3(v.position) + Vec3(0.f, v.position.w * 0.5f, 0.f);
}

using Key = std::tuple<long, long, long>;
Key Quantised(const Vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct Case {
    const char* name;
    MeshLook::Shape shape;
    float halfHeight;  // of the placed shape
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PrimitiveShape : public ::testing::TestWithParam<Case> {};

void CheckMesh(const PrimitiveMesh& mesh, float halfHeight) {
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_LT(mesh.vertices.size(), 65536u);

    // Each directed edge (by position) once, and its reverse once: the
    // surface is closed and every neighbour agrees on the winding.
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 p[3] = {Placed(mesh.vertices[mesh.indices[t]]), Placed(mesh.vertices[mesh.indices[t + 1]]),
                           Placed(mesh.vertices[mesh.indices[t + 2]])};
        const Vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        const Vec3 centre = (p[0] + p[1] + p[2]) / 3.f;
        EXPECT_GT(glm::dot(face, centre), 0.f) << "triangle " << t / 3 << " faces inward";
        for (int e = 0; e < 3; ++e) ++edges[{Quantised(p[e]), Quantised(p[(e + 1) % 3])}];
    }
    int open = 0, doubled = 0;
    for (const auto& [edge, n] : edges) {
        if (n > 1) ++doubled;
        if (!edges.count({edge.second, edge.first})) ++open;
    }
    EXPECT_EQ(open, 0) << "edges without a neighbour";
    EXPECT_EQ(doubled, 0) << "edges wound the same way twice";

    for (const auto& v : mesh.vertices) {
        const Vec3 p = Placed(v);
        EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.z), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.y), halfHeight + 1e-5f);
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    }
}

// Every level of detail the renderer draws.
TEST_P(PrimitiveShape, IsClosedWoundOutwardAndFitsItsBox) {
    const Case c = GetParam();
    for (int level = 0; level < engine::ShapeBatches::kDetailLevels; ++level) {
        const int segments = engine::ShapeBatches::kSegments[level],
                  rings = engine::ShapeBatches::kRings[level];
        SCOPED_TRACE("segments " + std::to_string(segments) + ", rings " + std::to_string(rings));
        CheckMesh(PrimitiveMesh::Build(c.shape, segments, rings), c.halfHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShape,
                         ::testing::Values(Case{"Box", MeshLook::Shape::Box, 0.5f},
                                           Case{"Sphere", MeshLook::Shape::Sphere, 0.5f},
                                           Case{"Capsule", MeshLook::Shape::Capsule, 1.f},
                                           Case{"Cylinder", MeshLook::Shape::Cylinder, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
