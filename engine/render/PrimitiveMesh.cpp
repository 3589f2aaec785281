#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using math::kPi;

// Where a vertex ends up on a capsule stretched to twice its diameter; used
// only to orient triangles, so that the band between the two halves (flat in
// the unit shape) gets the right winding too.
Vec3 Stretched(const PrimitiveVertex& v) {
    return Vec3(v.position) + Vec3(0.f, v.position.w * 0.5f, 0.f);
}

class MeshWriter {
public:
    explicit MeshWriter(PrimitiveMesh& mesh) : mesh_(mesh) {}

    std::uint16_t Vertex(const Vec3& p, const Vec3& n, float capSide = 0.f) {
        mesh_.vertices.push_back({Vec4(p, capSide), glm::normalize(n)});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }

    // Adds the triangle wound outward (by the vertices' own normals); a
    // triangle without area (at a pole) is left out.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& va = mesh_.vertices[a];
        const auto& vb = mesh_.vertices[b];
        const auto& vc = mesh_.vertices[c];
        const Vec3 face = glm::cross(Stretched(vb) - Stretched(va), Stretched(vc) - Stretched(va));
        if (glm::dot(face, face) < 1e-12f) return;
        const Vec3 outward = va.normal + vb.normal + vc.normal;
        if (glm::dot(face, outward) < 0.f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    PrimitiveMesh& mesh_;
};

void BuildBox(MeshWriter& w) {
    const Vec3 axes[3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.f, -1.f}) {
            const Vec3 n = axes[a] * sign;
            const Vec3 u = axes[(a + 1) % 3] * 0.5f;
            const Vec3 v = axes[(a + 2) % 3] * 0.5f;
            const Vec3 c = n * 0.5f;
            w.Quad(w.Vertex(c - u - v, n), w.Vertex(c + u - v, n), w.Vertex(c + u + v, n),
                   w.Vertex(c - u + v, n));
        }
}

// Rings of a sphere of diameter 1 from the top pole down, each with
// segments + 1 vertices (the seam is duplicated). With splitEquator the
// equator ring appears twice, first on the upper half and then on the lower.
void BuildRings(MeshWriter& w, int segments, int rings, bool splitEquator) {
    std::vector<std::pair<float, float>> ringList;  // polar angle, cap side
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        if (!splitEquator) {
            ringList.push_back({theta, 0.f});
        } else {
            if (2 * i <= rings) ringList.push_back({theta, 1.f});
            if (2 * i >= rings) ringList.push_back({theta, -1.f});
        }
    }
    std::vector<std::uint16_t> previous, current;
    for (const auto& [theta, side] : ringList) {
        current.clear();
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            current.push_back(w.Vertex(n * 0.5f, n, side));
        }
        if (!previous.empty())
            for (int j = 0; j < segments; ++j)
                w.Quad(previous[j], current[j], current[j + 1], previous[j + 1]);
        std::swap(previous, current);
    }
}

void BuildCylinder(MeshWriter& w, int segments) {
    std::vector<std::uint16_t> top, bottom;
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const Vec3 n(std::cos(phi), 0.f, std::sin(phi));
        top.push_back(w.Vertex(n * 0.5f + Vec3(0.f, 0.5f, 0.f), n));
        bottom.push_back(w.Vertex(n * 0.5f - Vec3(0.f, 0.5f, 0.f), n));
    }
    for (int j = 0; j < segments; ++j) w.Quad(top[j], bottom[j], bottom[j + 1], top[j + 1]);
    for (float sign : {1.f, -1.f}) {
        const Vec3 n(0.f, sign, 0.f);
        const std::uint16_t centre = w.Vertex(n * 0.5f, n);
        std::vector<std::uint16_t> rim;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            rim.push_back(w.Vertex(Vec3(std::cos(phi) * 0.5f, sign * 0.5f, std::sin(phi) * 0.5f), n));
        }
        for (int j = 0; j < segments; ++j) w.Triangle(centre, rim[j], rim[j + 1]);
    }
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(MeshLook::Shape shape, int segments, int rings) {
    segments = std::max(segments, 6);
    // An even ring count puts a ring on the equator, where a capsule splits.
    rings = rings > 0 ? std::max(2, rings & ~1) : std::max(4, (segments / 2 + 1) & ~1);
    PrimitiveMesh mesh;
    MeshWriter w(mesh);
    switch (shape) {
        case MeshLook::Shape::Box:
            BuildBox(w);
            break;
        case MeshLook::Shape::Sphere:
            BuildRings(w, segments, rings, false);
            break;
        case MeshLook::Shape::Capsule:
            BuildRings(w, segments, rings, true);
            break;
        case MeshLook::Shape::Cylinder:
            BuildCylinder(w, segments);
            break;
    }
    return mesh;
}

PrimitiveMesh PrimitiveMesh::Outline(int segmentsPerEnd) {
    segmentsPerEnd = std::max(segmentsPerEnd, 2);
    PrimitiveMesh mesh;
    // Around the outline: the +1 end's half circle from -90 to 90 degrees,
    // then the -1 end's from 90 to 270; a fan from the first vertex.
    for (const float end : {1.f, -1.f})
        for (int i = 0; i <= segmentsPerEnd; ++i) {
            const float angle = kPi * (static_cast<float>(i) / static_cast<float>(segmentsPerEnd) +
                                       (end > 0.f ? -0.5f : 0.5f));
            mesh.vertices.push_back({Vec4(std::cos(angle), std::sin(angle), 0.f, end), Vec3(0.f, 0.f, 1.f)});
        }
    const auto count = static_cast<std::uint16_t>(mesh.vertices.size());
    // Wound either way: the outline is seen from either side.
    for (std::uint16_t i = 2; i < count; ++i)
        mesh.indices.insert(mesh.indices.end(), {0, static_cast<std::uint16_t>(i - 1), i});
    return mesh;
}

}  // namespace engine
