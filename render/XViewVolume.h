// XViewVolume: the space a projection and a view matrix show, as six planes, for tests of what may be on screen.
// Depends on: XVector3.
#pragma once

#include "math/XVector3.h"

class XViewVolume {
public:
    // From the projection and modelview matrices (column-major, as OpenGL keeps them).
    XViewVolume(const float (&projection)[16], const float (&modelview)[16]);

    // False only when the whole box lies outside one of the planes (with a margin for rounding), so that nothing
    // inside it can show.
    bool MayShow(const XVector3& min, const XVector3& max) const;
    // Where the modelview puts the origin of the view.
    const XVector3& Eye() const { return eye; }
    // From the eye to a far corner of a perspective view volume; 0 for any other projection.
    float Farthest() const { return farthest; }

private:
    float planes[6][4]; // a x + b y + c z + d >= 0 inside
    XVector3 eye;
    float farthest = 0.0f;
};
