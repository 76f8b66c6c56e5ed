/*
 * Checks the curve and spiral helpers against points worked out by hand. Single curve points come
 * first, then the sampled list built from them, then the two spirals, with a count of zero
 * expected to give an empty list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/BezierUtils.h"

using engine::Vec3;
using TovrelGames::Utils::BezierUtils;

namespace {

// Compares each component within 1e-4, since the results are sums of rounded floats.
void ExpectNear(Vec3 a, Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// At 0 and 1 the curve must meet its end points. Midway, x is (0 + 3 + 9 + 4) / 8 = 2. The
// three-point overload at 0.25 gives x = 0.375 * 1 + 0.0625 * 3 = 0.5625.
TEST(BezierUtils, CubicAndQuadraticPoints)
{
    Vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 2};
    ExpectNear(BezierUtils::CalculateCubicBezierPoint(0, p0, p1, p2, p3), p0);
    ExpectNear(BezierUtils::CalculateCubicBezierPoint(1, p0, p1, p2, p3), p3);
    // t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8
    ExpectNear(BezierUtils::CalculateCubicBezierPoint(0.5f, p0, p1, p2, p3), {2, 1.5f, 0.625f});
    // Quadratic at t = 0.25: 0.5625 p0 + 0.375 p1 + 0.0625 p2
    ExpectNear(BezierUtils::CalculateCubicBezierPoint(0.25f, p0, p1, p2), {0.5625f, 0.875f, 0.0625f});
}

// Four segments are sampled at t = 0.25, 0.5, 0.75 and 1, so the end is included and the start is
// not. The second entry is halfway: 0.5 * (1, 2) + 0.25 * (2, 0) = (1, 1).
TEST(BezierUtils, BeizerListSkipsTheStart)
{
    auto list = BezierUtils::GetBeizerList({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 4);
    ASSERT_EQ(list.size(), 4u);
    ExpectNear(list[0], BezierUtils::CalculateCubicBezierPoint(0.25f, {0, 0, 0}, {1, 2, 0}, {2, 0, 0}));
    ExpectNear(list[1], {1, 1, 0});
    ExpectNear(list[3], {2, 0, 0});
    EXPECT_TRUE(BezierUtils::GetBeizerList({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0).empty());
}

TEST(BezierUtils, Spirals)
{
    const float pi = std::numbers::pi_v<float>;
    // Four points over one circle: θ = π/2, π, 3π/2, 2π.
    auto arch = BezierUtils::GenerateArchimedeanSpirals(4, {1, 1, 5}, 1, 2, 1);
    // The radius is 2 + θ around the centre (1, 1), so the first point lies 2 + π/2 straight above
    // it. The centre's z of 5 is not carried over; the points have z = 0.
    ASSERT_EQ(arch.size(), 4u);
    ExpectNear(arch[0], {1, 1 + 2 + pi / 2, 0});
    ExpectNear(arch[1], {1 - (2 + pi), 1, 0});
    ExpectNear(arch[3], {1 + 2 + 2 * pi, 1, 0});

    auto log = BezierUtils::GenerateLogarithmicSpirals(2, {0, 0, 0}, 2, 1, 0.1f);  // θ = 2π, 4π
    ASSERT_EQ(log.size(), 2u);
    ExpectNear(log[0], {std::exp(0.1f * 2 * pi), 0, 0});
    // The radius here is e^(0.1θ), about 3.51 at 4π, and this larger value gets a wider tolerance.
    EXPECT_NEAR(log[1].x, std::exp(0.1f * 4 * pi), 1e-3f);
    EXPECT_TRUE(BezierUtils::GenerateArchimedeanSpirals(0, {0, 0, 0}, 1, 1, 1).empty());
}

}  // namespace
