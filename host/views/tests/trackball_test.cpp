// The virtual trackball: how a drag turns into a rotation.
#include "trackball.h"

#include <gtest/gtest.h>

#include <cmath>

namespace views {
namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void ExpectMatrix(const float* m, const float* expected, float tolerance = 1e-6f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], tolerance) << "element " << i;
}

class TrackballTest : public ::testing::Test {
protected:
    void SetUp() override {
        TrackballStop();
        TrackballReset(400, 300);
    }
};

TEST_F(TrackballTest, WithoutADragOrWithoutMotionTheRotationStaysTheIdentity) {
    float m[16];
    TrackballMatrix(m);
    ExpectMatrix(m, kIdentity);

    TrackballStart(200, 150);
    TrackballMotion(200, 150);
    TrackballMatrix(m);
    ExpectMatrix(m, kIdentity);
    EXPECT_FALSE(TrackballSpinning());
    TrackballStop();
}

TEST_F(TrackballTest, AHorizontalDragTurnsAboutTheYAxis) {
    // From the centre straight to the right.
    const Quat q = TrackballRotation(0.0f, 0.0f, 0.5f, 0.0f);
    EXPECT_EQ(q[0], 0.0f);
    EXPECT_EQ(q[2], 0.0f);
    EXPECT_GT(std::fabs(q[1]), 0.1f);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-6f);
}

TEST_F(TrackballTest, ADragAcrossTheWholeWidthIsAHalfTurn) {
    // Both ends lie on the hyperbolic sheet (z = 0.32); the chord is longer
    // than the ball's diameter, so the angle is limited to pi.
    const Quat q = TrackballRotation(-1.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(q[0], 0.0f, 1e-7f);
    EXPECT_NEAR(std::fabs(q[1]), 1.0f, 1e-6f);
    EXPECT_NEAR(q[2], 0.0f, 1e-7f);
    EXPECT_NEAR(q[3], 0.0f, 1e-6f);
}

TEST_F(TrackballTest, ADragStepConsumesItsMotionAndStopEndsTheSpin) {
    // Drag from the centre 100 pixels to the right in one step.
    TrackballStart(200, 150);
    TrackballMotion(300, 150);
    float m1[16];
    TrackballMatrix(m1);
    EXPECT_TRUE(TrackballSpinning());
    // The matrix turns about y: the y axis stays, x tilts into z.
    EXPECT_NEAR(m1[5], 1.0f, 1e-6f);
    EXPECT_LT(m1[0], 0.99f);
    EXPECT_NEAR(m1[0] * m1[0] + m1[2] * m1[2], 1.0f, 1e-5f);
    // The same rotation as the building block gives for the normalised
    // positions (0, 0) and (0.5, 0).
    float expected[16];
    QuatMatrix(TrackballRotation(0.0f, 0.0f, 0.5f, 0.0f), expected);
    ExpectMatrix(m1, expected);

    // No further motion: no further turn.
    float m2[16];
    TrackballMatrix(m2);
    ExpectMatrix(m2, m1);
    TrackballStop();
    TrackballMatrix(m2);
    ExpectMatrix(m2, m1);

    // A reset (every resize of the view) goes back to the identity.
    TrackballReset(400, 300);
    TrackballMatrix(m2);
    ExpectMatrix(m2, kIdentity);
}

TEST_F(TrackballTest, TwoHalfStepsAddUpToTheWholeStep) {
    // Sums of rotations compose: a quarter turn about z twice is a half turn.
    const float h = std::sqrt(0.5f);
    const Quat quarter{0, 0, h, h};
    const Quat half = AddQuats(quarter, quarter);
    EXPECT_NEAR(half[2], 1.0f, 1e-6f);
    EXPECT_NEAR(half[3], 0.0f, 1e-6f);
    float m[16];
    QuatMatrix(quarter, m);
    // The matrix of a quarter turn about z, in the order glMultMatrixf
    // takes it.
    const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectMatrix(m, expected);
}

TEST_F(TrackballTest, RenormalisingEveryNinetyEighthSumKeepsAUnitRotation) {
    const Quat small = TrackballRotation(0.0f, 0.0f, 0.01f, 0.005f);
    Quat q{0, 0, 0, 1};
    for (int i = 0; i < 98 * 3; ++i) q = AddQuats(small, q);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-4f);
}

TEST_F(TrackballTest, AViewOfNoSizeDragsWithoutARotation) {
    TrackballReset(0, 0);
    TrackballStart(0, 0);
    TrackballMotion(10, 10);
    float m[16];
    TrackballMatrix(m);
    for (float v : m) EXPECT_FALSE(std::isnan(v));
    ExpectMatrix(m, kIdentity);
    TrackballStop();
}

}  // namespace
}  // namespace views
