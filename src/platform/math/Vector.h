/*
 * Scalar helpers come first, and the vector, rotation and colour types build on them, so their
 * clamped interpolations share one rule for t. Everything is a plain value with no shared state;
 * operations return new values, and only the compound assignments change their object. Angles
 * enter and leave in degrees and become radians just around the trigonometric calls. The axes are
 * x right, y up and z forward, and the cross products, Euler order and LookRotation all depend on
 * that. Normalising something too short to have a direction gives a fixed fallback, the zero
 * vector or the identity, instead of dividing by almost nothing.
 */
#pragma once
// Small value types for positions, directions, rotations and colours. Header-only: they sit on
// every hot path of the race step.

#include <algorithm>
#include <cmath>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// A NaN fails both comparisons and comes back unchanged, so clamping does not remove it.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
    // Guards the 0 / 0 below. The ends may be given in falling order: a = 10, b = 0, v = 2.5 gives
    // -7.5 / -10 = 0.75.
    if (a == b)
        return 0.0f;
    return Clamp01((v - a) / (b - a));
}
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude but at least 1e-5. The relative part
    // takes over above magnitude 10: near 1000, values may differ by just under about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target when it is within reach prevents overshoot and jitter around it: from
    // 0 to 1 in steps of 0.3 gives 0.3, 0.6, 0.9, then 1. A negative maxDelta moves away from the
    // target.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float v) {
    // Zero counts as positive, so the result is 1 or -1 and can be used as a factor without wiping
    // out the other operand.
    return v >= 0.0f ? 1.0f : -1.0f;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Exact comparison, component by component: results that differ only by rounding are unequal,
    // while 0 and -0 are equal.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    // Saves the square root when only comparing lengths; compare it with a squared limit.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        // The zero result for very short vectors is something callers can test for, as
        // LookRotation does.
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments negates the result. With these axes right x up =
    // forward and up x forward = right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // Also keeps the division below away from a zero length. Otherwise the step has length
        // maxDelta: from the origin towards (3, 4, 0) by 1, m is 5 and the result is (0.6, 0.8,
        // 0).
        if (m <= maxDelta || m == 0.0f)
            return target;
        return cur + d / m * maxDelta;
    }
    // Unsigned angle in degrees between two directions; 0 when either is zero.
    static float Angle(Vector3 a, Vector3 b) {
        float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (denom < 1e-15f)
            return 0.0f;
        // Rounding can push the cosine of parallel directions slightly past 1, where acos would
        // return NaN.
        float c = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
        return std::acos(c) * Mathf::Rad2Deg;
    }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // In a * b the right factor acts first: (a * b) * v equals a * (b * v) for unit quaternions.
    // Swapping the factors generally gives another rotation.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates a vector.
    constexpr Vector3 operator*(Vector3 v) const {
        // Short form of q * v * inverse(q), valid only for a unit quaternion. A turn of 90 degrees
        // about y takes forward to right: t is (1.414, 0, 0), t * w adds (1, 0, 0), and the last
        // cross product adds (0, 0, -1), cancelling the original z.
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-8f)
            return identity();
        return {x / m, y / m, z / m, w / m};
    }
    static Quaternion Inverse(Quaternion q) {
        // Dividing the conjugate by the squared length makes this a true inverse for quaternions
        // that are not unit length too.
        float n = Dot(q, q);
        if (n < 1e-12f)
            return identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.normalized();
        // A quaternion stores half the angle because rotating a vector applies it on both sides.
        // 180 degrees about up gives (0, 1, 0) with w close to 0.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation about z, then x, then y (degrees), the usual order for game engines.
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360), inverse of Euler().
    Vector3 eulerAngles() const {
        auto wrap = [](float d) {
            // fmod keeps the sign of its input, so -90 stays -90 here and the next line turns it
            // into 270.
            d = std::fmod(d, 360.0f);
            return d < 0 ? d + 360.0f : d;
        };
        // Sine of the x angle, which equals minus the y component of the rotated forward axis. The
        // formulas assume a unit quaternion.
        float sinx = 2.0f * (w * x - y * z);
        sinx = Mathf::Clamp(sinx, -1.0f, 1.0f);
        float ex = std::asin(sinx);
        float ey, ez;
        // Within about 0.8 degrees of straight up or down, the y and z turns act about nearly the
        // same axis and cannot be told apart. The whole turn is given to y and z is set to 0, so
        // the angles may differ from those passed to Euler() though the rotation is nearly the
        // same.
        if (std::fabs(sinx) > 0.9999f) {
            ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
            ez = 0.0f;
        } else {
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
        }
        return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
    }
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        // q and -q are the same rotation. Flipping one when the dot product is negative keeps the
        // blend from going the long way round.
        if (Dot(a, b) < 0)
            b = {-b.x, -b.y, -b.z, -b.w};
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        // A straight blend between two unit quaternions falls inside the unit sphere, so its
        // length must be restored.
        return r.normalized();
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        float d = Dot(a, b);
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // For nearly equal rotations (under about 3.6 degrees apart) sin(th) approaches 0 and the
        // division below would lose accuracy; the normalised blend is almost identical there.
        if (d > 0.9995f)
            return Lerp(a, b, t);
        float th = std::acos(d);
        float s = std::sin(th);
        // The weights keep the turning speed constant. For rotations 90 degrees apart th is 45
        // degrees, and at t = 0.5 both weights are 0.3827 / 0.7071 = 0.541.
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                          a.w * wa + b.w * wb}
            .normalized();
    }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        // The absolute value treats q and -q as one rotation. The dot product is the cosine of
        // half the angle, hence the doubling below; differences under about 0.16 degrees are
        // reported as 0.
        float d = std::fabs(Dot(a.normalized(), b.normalized()));
        return d > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
    }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
};

inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f)
        return identity();
    // Zero when up is parallel to forward, which leaves the roll undefined; the world's x axis
    // then stands in. Looking straight up with the default up gives r = (1, 0, 0) and u = (0, 0,
    // -1).
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() < 1e-10f)
        r = Vector3::right();
    // Rebuilt from f and r, so the up passed in only chooses the roll and need not be
    // perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // The trace is 4w² - 1, so a positive one means w is above 0.5 and s = 4w is a sound divisor.
    // The other branches take the largest diagonal entry to keep s away from 0: facing backwards
    // gives the diagonal (-1, 1, -1), trace -1, and the y branch yields (0, 1, 0, 0) with s = 4.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Defaults to opaque black. Channels are not clamped, so values outside 0 to 1 are kept as given.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // Alpha is blended like the other channels and colour is not weighted by it, so fading from
    // red to clear() also darkens the red.
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

}  // namespace engine
