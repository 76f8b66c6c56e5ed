#pragma once
#include <vector>

#include "engine/Math.h"

namespace TovrelGames::Utils {

// Points on Bézier curves and spirals, for games that move things along paths.
class BezierUtils {
public:
    // The cubic point (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t) t^2 p2 + t^3 p3.
    static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                                  engine::Vec3 p3);
    // The quadratic point (1-t)^2 p0 + 2(1-t) t p1 + t^2 p2.
    static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
    // `segmentNum` quadratic points at t = i / segmentNum, i = 1..segmentNum (start excluded).
    static std::vector<engine::Vec3> GetBeizerList(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end,
                                                   int segmentNum);
    // `points` points of r = a + b θ, θ = k · 2π / points · circles for k = 1..points, z = 0.
    static std::vector<engine::Vec3> GenerateArchimedeanSpirals(int points, engine::Vec3 centre, float circles, float a,
                                                                float b);
    // As above with r = a · e^(b θ).
    static std::vector<engine::Vec3> GenerateLogarithmicSpirals(int points, engine::Vec3 centre, float circles, float a,
                                                                float b);
};

}  // namespace TovrelGames::Utils
