#pragma once
#include <cmath>
#include <vector>

// Signed distance functions in pixels: negative inside, zero on the edge. Shapes are built from
// them and the canvas turns a distance into antialiased coverage.
namespace art::sdf {

struct Vec2 {
    float x = 0, y = 0;
};

inline float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

inline float Circle(float px, float py, float cx, float cy, float r)
{
    return Length(px - cx, py - cy) - r;
}

// Rectangle centred at (cx, cy) with half sizes hw, hh and corner radius r.
inline float RoundRect(float px, float py, float cx, float cy, float hw, float hh, float r)
{
    float qx = std::fabs(px - cx) - hw + r;
    float qy = std::fabs(py - cy) - hh + r;
    float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
    return Length(ox, oy) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}

// Distance to the segment a-b (a capsule once its radius is subtracted).
inline float Segment(float px, float py, float ax, float ay, float bx, float by)
{
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float d = bax * bax + bay * bay;
    float h = d > 0 ? std::fmax(0.0f, std::fmin(1.0f, (pax * bax + pay * bay) / d)) : 0.0f;
    return Length(pax - bax * h, pay - bay * h);
}

inline float Capsule(float px, float py, float ax, float ay, float bx, float by, float r)
{
    return Segment(px, py, ax, ay, bx, by) - r;
}

// Ellipse with radii rx, ry rotated by `angle` radians; an approximation good near the edge.
inline float Ellipse(float px, float py, float cx, float cy, float rx, float ry, float angle = 0)
{
    float c = std::cos(angle), s = std::sin(angle);
    float dx = px - cx, dy = py - cy;
    float x = dx * c + dy * s, y = -dx * s + dy * c;
    float k = Length(x / rx, y / ry);
    float k1 = Length(x / (rx * rx), y / (ry * ry));
    if (k1 == 0) return -std::fmin(rx, ry);
    return k * (k - 1) / k1;
}

// Simple polygon, either winding.
inline float Polygon(float px, float py, const std::vector<Vec2>& v)
{
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float h = std::fmax(0.0f, std::fmin(1.0f, (wx * ex + wy * ey) / (ex * ex + ey * ey)));
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::fmin(d, bx * bx + by * by);
        bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Star or regular polygon points: `points` tips at radius ro alternating with radius ri.
inline std::vector<Vec2> StarPoints(float cx, float cy, int points, float ro, float ri, float rot = 0)
{
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = rot + float(M_PI) * i / points - float(M_PI) / 2;
        float r = (i % 2 == 0) ? ro : ri;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

// Outline of width w centred on the edge of a shape.
inline float Ring(float d, float w)
{
    return std::fabs(d) - w * 0.5f;
}

inline float Union(float a, float b)
{
    return std::fmin(a, b);
}
inline float Subtract(float a, float b)
{
    return std::fmax(a, -b);
}
inline float Intersect(float a, float b)
{
    return std::fmax(a, b);
}

}  // namespace art::sdf

namespace art::sdf {

// Arc of radius r around (cx, cy) from angle a0 to a1 (radians, y down, a0 < a1), stroked with
// round caps of width w.
inline float Arc(float px, float py, float cx, float cy, float r, float a0, float a1, float w)
{
    float dx = px - cx, dy = py - cy;
    float a = std::atan2(dy, dx);
    const float twoPi = 6.2831853f;
    while (a < a0) a += twoPi;
    if (a <= a1) return std::fabs(Length(dx, dy) - r) - w * 0.5f;
    float e0 = Length(px - (cx + r * std::cos(a0)), py - (cy + r * std::sin(a0)));
    float e1 = Length(px - (cx + r * std::cos(a1)), py - (cy + r * std::sin(a1)));
    return std::fmin(e0, e1) - w * 0.5f;
}

// Points of a triangle, for arrow heads: tip, then the two base corners.
inline std::vector<Vec2> Arrow(float tipX, float tipY, float dirX, float dirY, float len, float halfWidth)
{
    float n = Length(dirX, dirY);
    dirX /= n, dirY /= n;
    float bx = tipX - dirX * len, by = tipY - dirY * len;
    return {
        {tipX, tipY}, {bx - dirY * halfWidth, by + dirX * halfWidth}, {bx + dirY * halfWidth, by - dirX * halfWidth}};
}

}  // namespace art::sdf
