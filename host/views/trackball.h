// The virtual trackball of the 3D view: a drag with the left mouse button
// becomes a rotation.  The window is mapped onto the square -1..1, each pair
// of successive mouse positions is lifted onto a sphere (a hyperbolic sheet
// far from the centre), and the rotation between the two lifted points is
// added to the accumulated rotation, a unit quaternion (x, y, z, w).
// Everything is single precision; square root, sine, cosine and arcsine are
// taken in double and rounded to float.
//
// There is one trackball, used by the one 3D view; its state is module-wide.
#pragma once

#include <array>

namespace views {

using Quat = std::array<float, 4>;  // x, y, z, w

// Client size of the view and identity rotation.
void TrackballReset(int width, int height);
// Left button pressed at (x, y).
void TrackballStart(int x, int y);
// Mouse moved to (x, y) with the left button down.
void TrackballMotion(int x, int y);
// Left button released.
void TrackballStop();
// Advances the trackball by the motion since the last call and writes the
// matrix of the accumulated rotation, in the order glMultMatrixf takes it.
void TrackballMatrix(float m[16]);

// The building blocks, for the tests.
// The rotation that takes the lifted point of p1 to that of p2.
Quat TrackballRotation(float p1x, float p1y, float p2x, float p2y);
// The sum of two rotations (q1 applied after q2), renormalised by its squared
// length after every 98th sum.
Quat AddQuats(const Quat& q1, const Quat& q2);
// The rotation matrix of q.
void QuatMatrix(const Quat& q, float m[16]);
// The accumulated rotation.
Quat TrackballCurrentQuat();
bool TrackballSpinning();

}  // namespace views
