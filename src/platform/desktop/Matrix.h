#pragma once
// Column-major 4x4 matrices for the GL renderer. The scene uses a left-handed frame (x right,
// y up, z forward); the view matrix flips z so GL's right-handed clip space sees it unchanged.

#include <cmath>

#include "platform/math/Vector.h"

namespace engine::desktop {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    static Mat4 Identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vector3 TransformPoint(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // Translation * rotation * scale.
    static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Vector3 x = q * Vector3{s.x, 0, 0};
        Vector3 y = q * Vector3{0, s.y, 0};
        Vector3 z = q * Vector3{0, 0, s.z};
        Mat4 r;
        r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
        r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
        r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
        r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
        return r;
    }
    // GL perspective with the camera looking down -z (after the view flip).
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
        float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
        Mat4 r;
        r.m[0] = f / aspect;
        r.m[5] = f;
        r.m[10] = (zFar + zNear) / (zNear - zFar);
        r.m[11] = -1;
        r.m[14] = 2 * zFar * zNear / (zNear - zFar);
        r.m[15] = 0;
        return r;
    }
    // Inverse of a rigid placement (rotation q, position p), z flipped for GL: the rows are
    // the camera's right, up and backward axes in world space.
    static Mat4 View(Vector3 p, Quaternion q) {
        Vector3 right = q * Vector3::right(), up = q * Vector3::up(), fwd = q * Vector3::forward();
        Mat4 r;
        r.at(0, 0) = right.x, r.at(0, 1) = right.y, r.at(0, 2) = right.z;
        r.at(1, 0) = up.x, r.at(1, 1) = up.y, r.at(1, 2) = up.z;
        r.at(2, 0) = -fwd.x, r.at(2, 1) = -fwd.y, r.at(2, 2) = -fwd.z;
        r.at(0, 3) = -Vector3::Dot(right, p);
        r.at(1, 3) = -Vector3::Dot(up, p);
        r.at(2, 3) = Vector3::Dot(fwd, p);
        return r;
    }
};

}  // namespace engine::desktop
