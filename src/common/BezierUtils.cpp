/*
 * Computes points on Bezier curves and spirals as plain lists of positions. GetBeizerList samples
 * the three-point curve at even steps of t, and both spiral generators share Spiral, differing
 * only in the radius function they pass. A count of zero or less gives an empty list.
 */
#include "common/BezierUtils.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace TovrelGames::Utils {

using engine::Vec3;

namespace {
std::vector<Vec3> Spiral(int points, Vec3 centre, float circles, const std::function<float(float)>& radius)
{
    std::vector<Vec3> out;
    if (points <= 0) return out;
    // Angle between points, in radians: 4 points over 1 circle give a quarter turn each.
    float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(points) * circles;
    out.reserve(static_cast<size_t>(points));
    // Counts from 1, so the first point lies one step past angle 0 and the last at the full angle.
    // z is set to 0, whatever the centre's z.
    for (int k = 1; k <= points; ++k) {
        float theta = static_cast<float>(k) * step;
        float r = radius(theta);
        out.push_back({centre.x + r * std::cos(theta), centre.y + r * std::sin(theta), 0});
    }
    return out;
}
}  // namespace

Vec3 BezierUtils::CalculateCubicBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3)
{
    float u = 1 - t;
    // The weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec3 BezierUtils::CalculateCubicBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2)
{
    float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

std::vector<Vec3> BezierUtils::GetBeizerList(Vec3 start, Vec3 control, Vec3 end, int segmentNum)
{
    std::vector<Vec3> out;
    // Leaves out `start` and ends on `end`: 4 segments give t = 0.25, 0.5, 0.75 and 1.
    for (int i = 1; i <= segmentNum; ++i)
        out.push_back(
            CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(segmentNum), start, control, end));
    return out;
}

std::vector<Vec3> BezierUtils::GenerateArchimedeanSpirals(int points, Vec3 centre, float circles, float a, float b)
{
    // The radius grows by 2π * b with each full turn.
    return Spiral(points, centre, circles, [a, b](float theta) { return a + b * theta; });
}

std::vector<Vec3> BezierUtils::GenerateLogarithmicSpirals(int points, Vec3 centre, float circles, float a, float b)
{
    // The radius is multiplied by exp(2π * b) with each full turn; b = 0 gives a circle of radius
    // a.
    return Spiral(points, centre, circles, [a, b](float theta) { return a * std::exp(b * theta); });
}

}  // namespace TovrelGames::Utils
