/*
 * Keeps an accumulated rotation in one module-wide record and advances it when the matrix is asked
 * for, not when the mouse moves. The start and motion calls just store pixel positions;
 * TrackballMatrix turns the step from the last used to the newest position into a quaternion, adds
 * it to the rotation and writes the matrix. TrackballReset has to come first: until then the
 * rotation is all zeros, a product with it stays zero, and the matrix remains the identity.
 */
#include "trackball.h"

#include <cmath>

namespace views {
namespace {

constexpr float kRadius = 0.8f;
constexpr int kRenormalizeAfter = 97;

struct TrackballState {
    int width = 0;
    int height = 0;
    int lastX = 0;
    int lastY = 0;
    int currentX = 0;
    int currentY = 0;
    bool dragging = false;
    bool spinning = false;
    Quat current{0, 0, 0, 0};
    Quat last{0, 0, 0, 0};
    int renormCount = 0;
};

TrackballState state;

float Sqrt(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float Sin(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
float Cos(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
float Asin(float v) { return static_cast<float>(std::asin(static_cast<double>(v))); }

struct Vec {
    float x, y, z;
};

Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vec& a) { return Sqrt(Dot(a, a)); }

// Height of (x, y) on the trackball: the sphere near the centre, the
// hyperbolic sheet t^2 / d beyond r / sqrt(2).
float LiftOntoBall(float x, float y) {
    const float d = Sqrt(x * x + y * y);
    // Both branches agree where they meet: at d = 0.566 the sphere has sqrt(0.64 - 0.32) = 0.566
    // and the sheet 0.32 / 0.566 = 0.566. The centre, where d is 0, takes this branch and so never
    // reaches the division below.
    if (d < kRadius * 0.70710677f) return Sqrt(kRadius * kRadius - d * d);
    const float t = kRadius / 1.4142135f;
    return t * t / d;
}

// A window of no width or height gives the centre, so that a drag on a
// collapsed view produces no rotation instead of dividing by zero.
float NormalizedX(int x) {
    if (state.width == 0) return 0.0f;
    // With width 200, x = 150 gives -(100 / 200 - 1) = 0.5; the left edge gives -1 and the right
    // edge 1.
    return -((static_cast<float>(state.width - x) * 2.0f) / static_cast<float>(state.width) - 1.0f);
}
float NormalizedY(int y) {
    if (state.height == 0) return 0.0f;
    // Pixel y grows downwards, the square's y upwards: height 100 and y = 25 give 0.5.
    return -((static_cast<float>(y) * 2.0f) / static_cast<float>(state.height) - 1.0f);
}

}  // namespace

Quat TrackballRotation(float p1x, float p1y, float p2x, float p2y) {
    if (p1x == p2x && p1y == p2y) return {0, 0, 0, 1};
    const Vec a{p1x, p1y, LiftOntoBall(p1x, p1y)};
    const Vec b{p2x, p2y, LiftOntoBall(p2x, p2y)};
    // The operand order belongs with the element order in QuatMatrix and the cross product in
    // AddQuats; swapping it alone would turn the view against the drag.
    Vec axis = Cross(b, a);
    const Vec diff{a.x - b.x, a.y - b.y, a.z - b.z};
    // A chord of the sphere is 2 r sin(angle / 2), so the arcsine of t is half the angle. From (0,
    // 0) to (0.4, 0) the chord is 0.414, t is 0.259 and the angle 30 degrees. Points on the sheet
    // can lie farther apart than the diameter; t is then cut to 1, beyond which the arcsine has no
    // value.
    float t = Length(diff) / (2.0f * kRadius);
    if (t > 1.0f) t = 1.0f;
    if (t < -1.0f) t = -1.0f;
    const float angle = 2.0f * Asin(t);
    const float len = Length(axis);
    // Two distinct points on one line through the centre have no axis.
    if (len == 0.0f) return {0, 0, 0, 1};
    const float s = Sin(angle / 2.0f);
    return {axis.x / len * s, axis.y / len * s, axis.z / len * s, Cos(angle / 2.0f)};
}

Quat AddQuats(const Quat& q1, const Quat& q2) {
    const Vec v1{q1[0], q1[1], q1[2]};
    const Vec v2{q2[0], q2[1], q2[2]};
    const Vec c = Cross(v2, v1);
    Quat sum{c.x + v1.x * q2[3] + v2.x * q1[3], c.y + v1.y * q2[3] + v2.y * q1[3],
             c.z + v1.z * q2[3] + v2.z * q1[3], q1[3] * q2[3] - Dot(v1, v2)};
    // The counter is shared by the callers of AddQuats, so a direct call also brings the next
    // division nearer.
    if (++state.renormCount > kRenormalizeAfter) {
        state.renormCount = 0;
        const float mag = sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2] + sum[3] * sum[3];
        for (float& c4 : sum) c4 /= mag;
    }
    return sum;
}

void QuatMatrix(const Quat& q, float m[16]) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - z * w);
    m[2] = 2.0f * (z * x + y * w);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y + z * w);
    m[5] = 1.0f - 2.0f * (z * z + x * x);
    m[6] = 2.0f * (y * z - x * w);
    m[7] = 0.0f;
    m[8] = 2.0f * (z * x - y * w);
    m[9] = 2.0f * (y * z + x * w);
    m[10] = 1.0f - 2.0f * (y * y + x * x);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

void TrackballReset(int width, int height) {
    state.width = width;
    state.height = height;
    state.current = {0, 0, 0, 1};
}

void TrackballStart(int x, int y) {
    // Equal positions make the first TrackballMatrix after the press see no movement.
    state.lastX = state.currentX = x;
    state.lastY = state.currentY = y;
    state.dragging = true;
}

void TrackballMotion(int x, int y) {
    state.currentX = x;
    state.currentY = y;
}

void TrackballStop() {
    // Motion that TrackballMatrix has not yet picked up is dropped here, since it reads the
    // positions only while dragging.
    state.dragging = false;
    state.spinning = false;
}

void TrackballMatrix(float m[16]) {
    if (state.dragging) {
        if (state.currentX == state.lastX && state.currentY == state.lastY) {
            state.spinning = false;
        } else {
            state.last = TrackballRotation(NormalizedX(state.lastX), NormalizedY(state.lastY),
                                           NormalizedX(state.currentX), NormalizedY(state.currentY));
            state.spinning = true;
        }
        state.lastX = state.currentX;
        state.lastY = state.currentY;
    }
    // The new step is the first operand, so that it is applied after the rotation gathered so far.
    if (state.spinning) state.current = AddQuats(state.last, state.current);
    QuatMatrix(state.current, m);
}

Quat TrackballCurrentQuat() { return state.current; }
bool TrackballSpinning() { return state.spinning; }

}  // namespace views
