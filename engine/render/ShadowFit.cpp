#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowFit ShadowFit::Fit(const Vec3& cameraPosition, const Quat& cameraRotation, float fovYDegrees,
                         float widthOverHeight, float nearPlane, float shadowDistance,
                         const Vec3& lightDirection, float casterReach, int mapSize) {
    // The smallest sphere around the frustum slice [a, b] has its centre on
    // the view axis where the near and far corners are equally far away:
    // with k the corners' slope off the axis, (z - a)^2 + (k a)^2 =
    // (b - z)^2 + (k b)^2 gives z = (a + b)(1 + k^2) / 2, at most b.
    const float a = std::max(nearPlane, 0.f);
    const float b = std::max(shadowDistance, a + 0.01f);
    const float tanHalf = std::tan(glm::radians(fovYDegrees) * 0.5f);
    const float k2 = tanHalf * tanHalf * (1.f + widthOverHeight * widthOverHeight);
    const float z = std::min((a + b) * (1.f + k2) * 0.5f, b);
    const float radius = std::sqrt((b - z) * (b - z) + k2 * b * b);
    const Vec3 centre = cameraPosition + cameraRotation * Vec3(0.f, 0.f, z);

    // A light basis that depends on the light alone.
    const Vec3 forward = glm::normalize(lightDirection);
    const Vec3 helper = std::fabs(forward.y) > 0.99f ? Vec3(1.f, 0.f, 0.f) : Vec3(0.f, 1.f, 0.f);
    const Vec3 right = glm::normalize(glm::cross(helper, forward));
    const Vec3 up = glm::cross(forward, right);

    const float texel = 2.f * radius / static_cast<float>(std::max(mapSize, 1));
    const float x = std::floor(glm::dot(centre, right) / texel) * texel;
    const float y = std::floor(glm::dot(centre, up) / texel) * texel;
    const Vec3 snapped = right * x + up * y + forward * glm::dot(centre, forward);

    const float back = radius + casterReach;
    const Vec3 eye = snapped - forward * back;
    const Mat4 view = math::LookAtLH(eye, snapped, up);
    const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, back + radius);

    ShadowFit out;
    out.viewProj = proj * view;
    out.texelWorld = texel;
    return out;
}

}  // namespace engine
