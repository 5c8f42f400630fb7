// XViewVolume: the six planes of projection times modelview, the eye and the far corners' reach.
// Depends on: XVector3.
#include "render/XViewVolume.h"

#include <algorithm> // std::max
#include <cmath>     // fabs, sqrt

XViewVolume::XViewVolume(const float (&projection)[16], const float (&modelview)[16])
{
    // The eye: minus the translation turned back by the transposed rotation.
    const double tx = modelview[12];
    const double ty = modelview[13];
    const double tz = modelview[14];
    // A perspective projection's far plane and the half widths of its view at unit depth, from its terms.
    if (projection[11] < 0.0f && projection[0] != 0.0f && projection[5] != 0.0f && projection[10] != -1.0f) {
        const double far = projection[14] / (projection[10] + 1.0);
        const double halfWidth = 1.0 / projection[0];
        const double halfHeight = 1.0 / projection[5];
        farthest = static_cast<float>(std::fabs(far) * std::sqrt(1.0 + halfWidth * halfWidth + halfHeight * halfHeight));
    }
    eye = XVector3(static_cast<float>(-(modelview[0] * tx + modelview[1] * ty + modelview[2] * tz)),
                   static_cast<float>(-(modelview[4] * tx + modelview[5] * ty + modelview[6] * tz)),
                   static_cast<float>(-(modelview[8] * tx + modelview[9] * ty + modelview[10] * tz)));
    float m[16]; // column-major, as OpenGL keeps them: m[column * 4 + row]
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += projection[k * 4 + row] * modelview[column * 4 + k];
            }
            m[column * 4 + row] = sum;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (int column = 0; column < 4; ++column) {
            planes[2 * axis][column] = m[column * 4 + 3] + m[column * 4 + axis];
            planes[2 * axis + 1][column] = m[column * 4 + 3] - m[column * 4 + axis];
        }
    }
}

bool XViewVolume::MayShow(const XVector3& min, const XVector3& max) const
{
    for (const auto& p : planes) {
        const float x = p[0] >= 0.0f ? max.x : min.x;
        const float y = p[1] >= 0.0f ? max.y : min.y;
        const float z = p[2] >= 0.0f ? max.z : min.z;
        const float scale = std::max(std::fabs(p[0]), std::max(std::fabs(p[1]), std::fabs(p[2])));
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < -1e-3f * (1.0f + scale)) {
            return false;
        }
    }
    return true;
}
