/*
 * Supplies a fixed catalogue of named outlines, each held as a function that says whether a point
 * (u, v) lies inside. Most outlines are unions of ellipse, box and triangle tests, some with a
 * piece cut away, while the letters look the point up in a small character grid. Build assembles
 * the whole list once, on the first call to ShapeLibrary, and later calls return the same vector.
 * Nothing is drawn here: a caller samples the functions at whatever points it needs.
 */
#include "Shapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace layouts {

namespace {

double Sq(double value)
{
    return value * value;
}

// Points on the rim count as inside, and both radii must be nonzero. Callers that pass std::abs(u)
// fold the left half onto the right, so one centre describes a symmetric pair.
bool InEllipse(double u, double v, double cu, double cv, double ru, double rv)
{
    return Sq((u - cu) / ru) + Sq((v - cv) / rv) <= 1;
}

bool InBox(double u, double v, double left, double top, double right, double bottom)
{
    return u >= left && u <= right && v >= top && v <= bottom;
}

// Inside the triangle a-b-c (any winding).
bool InTriangle(double u, double v, double au, double av, double bu, double bv, double cu, double cv)
{
    // Cross product of the edge p-q with the vector from p to the point; its sign tells which side
    // of the edge the point is on, and zero means on the line.
    const auto side = [&](double pu, double pv, double qu, double qv) {
        return (qu - pu) * (v - pv) - (qv - pv) * (u - pu);
    };
    const double d1 = side(au, av, bu, bv), d2 = side(bu, bv, cu, cv), d3 = side(cu, cv, au, av);
    const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    // Only a mix of signs puts the point outside, so either winding works and points on an edge,
    // where a value is zero, still count as inside.
    return !(negative && positive);
}

// A 5 x 7 letter drawn over [-1, 1] x [-1, 1].
Shape Letter(char name, std::array<const char*, 7> rows, bool mirrored)
{
    // The grid is captured by value because the parameter is gone once the shape is returned. The
    // copy holds only pointers, so the rows must outlive the shape, as string literals do.
    return {.name = std::string("letter ") + name, .mirrored = mirrored, .inside = [rows](double u, double v) {
                // Maps [-1, 1) onto columns 0 to 4: u = 0 gives 2.5 and so the middle column 2,
                // while u = 1 gives 5 and falls outside. floor matters just left of the grid,
                // where -0.1 must become -1; a plain cast would turn it into column 0.
                const int column = static_cast<int>(std::floor((u + 1) / 2 * 5));
                const int row = static_cast<int>(std::floor((v + 1) / 2 * 7));
                // The range tests come first so that short-circuiting keeps the row and column
                // from indexing past the grid.
                return column >= 0 && column < 5 && row >= 0 && row < 7 && rows[row][column] == '#';
            }};
}

// Names are more than labels: main.cpp picks simple shapes by exact name and skips letters by
// their prefix. The order counts too, since shapes are drawn by random index, so inserting or
// moving one changes what the same seed produces. A lopsided shape has to set mirrored to false,
// because the default is true and MakeEven then removes tiles only from the centre column.
std::vector<Shape> Build()
{
    using std::numbers::pi;
    std::vector<Shape> shapes = {
        {.name = "block", .inside = [](double u, double v) { return std::abs(u) <= 1 && std::abs(v) <= 1; }},
        {.name = "diamond", .inside = [](double u, double v) { return std::abs(u) + std::abs(v) <= 1.05; }},
        {.name = "oval", .inside = [](double u, double v) { return InEllipse(u, v, 0, 0, 1, 1); }},
        {.name = "ring",
         .inside =
             [](double u, double v) {
                 // This is the squared distance, so the limit 0.3 makes a hole of radius about
                 // 0.55.
                 const double r = Sq(u) + Sq(v);
                 return r <= 1 && r >= 0.3;
             }},
        {.name = "frame",
         .inside =
             [](double u, double v) {
                 return std::abs(u) <= 1 && std::abs(v) <= 1 && !(std::abs(u) < 0.5 && std::abs(v) < 0.45);
             }},
        {.name = "cross",
         .inside =
             [](double u, double v) {
                 return (std::abs(u) <= 0.34 && std::abs(v) <= 1) || (std::abs(v) <= 0.34 && std::abs(u) <= 1);
             }},
        {.name = "saltire",
         .inside =
             [](double u, double v) {
                 // Taking both absolute values folds the two diagonals onto one line, so a single
                 // band test draws both strokes.
                 return std::abs(std::abs(u) - std::abs(v)) <= 0.32 && std::abs(u) <= 1 && std::abs(v) <= 1;
             }},
        {.name = "heart",
         .inside =
             [](double u, double v) {
                 // The heart curve has its lobes at positive y, so v, which grows downwards, is
                 // negated. On the axis the curve ends at y = -1 and y = 1, which puts the tip at
                 // v = 0.92 and the notch at v = -0.68.
                 const double x = u * 1.25, y = -v * 1.25 + 0.15;
                 return std::pow(Sq(x) + Sq(y) - 1, 3) - Sq(x) * y * y * y <= 0;
             }},
        {.name = "star",
         .inside =
             [](double u, double v) {
                 // The swapped arguments measure the angle from straight up, so one point of the
                 // star faces the top.
                 const double r = std::hypot(u, v), angle = std::atan2(u, -v);
                 // Signed angle to the nearest of five spokes, within pi/5 either way. On a spoke
                 // it is 0 and the radius limit is 0.42 + 0.6 = 1.02; halfway between spokes the
                 // term in max is 1 - 1.15, which is clamped to 0 and leaves 0.42.
                 const double phase = std::fmod(std::abs(angle) + pi / 5, 2 * pi / 5) - pi / 5;
                 return r <= 0.42 + 0.6 * std::max(0.0, 1 - std::abs(phase) / (pi / 5) * 1.15);
             }},
        {.name = "hexagon",
         .inside = [](double u,
                      double v) { return std::abs(v) <= 0.9 && std::abs(u) * 0.9 + std::abs(v) * 0.5 <= 0.95; }},
        {.name = "hourglass",
         .inside = [](double u, double v) { return std::abs(v) <= 1 && std::abs(u) <= std::abs(v) + 0.22; }},
        {.name = "pyramid",
         .inside = [](double u, double v) { return std::abs(v) <= 1 && std::abs(u) <= (v + 1.15) / 2.1; }},
        {.name = "arrow",
         .inside = [](double u,
                      double v) { return InTriangle(u, v, 0, -1, -1, 0, 1, 0) || InBox(u, v, -0.36, -0.05, 0.36, 1); }},
        {.name = "arrow right",
         .mirrored = false,
         .inside = [](double u,
                      double v) { return InTriangle(u, v, 1, 0, 0, -1, 0, 1) || InBox(u, v, -1, -0.3, 0.05, 0.3); }},
        {.name = "turtle",
         .inside =
             [](double u, double v) {
                 // Shell and head, then two pairs of feet through the folded u, then a tail whose
                 // base lies inside the shell.
                 return InEllipse(u, v, 0, 0.05, 0.72, 0.7) || InEllipse(u, v, 0, -0.82, 0.22, 0.2) ||
                        InEllipse(std::abs(u), v, 0.72, -0.5, 0.24, 0.17) ||
                        InEllipse(std::abs(u), v, 0.72, 0.6, 0.24, 0.17) ||
                        InTriangle(u, v, -0.12, 0.7, 0.12, 0.7, 0, 1.0);
             }},
        {.name = "flower",
         .inside =
             [](double u, double v) {
                 if (InEllipse(u, v, 0, 0, 0.34, 0.34)) return true;
                 for (int petal = 0; petal < 6; ++petal) {
                     const double angle = petal * pi / 3;
                     // Petal 0 sits straight up at (0, -0.64) and the rest follow at 60 degree
                     // steps; each reaches 0.64 + 0.33 = 0.97 from the centre.
                     if (InEllipse(u, v, 0.64 * std::sin(angle), -0.64 * std::cos(angle), 0.33, 0.33)) return true;
                 }
                 return false;
             }},
        {.name = "clover",
         .inside =
             [](double u, double v) {
                 return InEllipse(u, v, 0, -0.5, 0.42, 0.42) || InEllipse(std::abs(u), v, 0.48, 0.1, 0.42, 0.42) ||
                        InBox(u, v, -0.1, 0.3, 0.1, 1);
             }},
        {.name = "butterfly",
         .inside =
             [](double u, double v) {
                 const double side = std::abs(u);
                 return InEllipse(side, v, 0.55, -0.38, 0.45, 0.55) || InEllipse(side, v, 0.45, 0.52, 0.34, 0.4) ||
                        InBox(u, v, -0.09, -0.75, 0.09, 0.85);
             }},
        {.name = "cat",
         .inside =
             [](double u, double v) {
                 // The ear triangle has its base inside the head ellipse, so no gap opens between
                 // them.
                 return InEllipse(u, v, 0, -0.35, 0.62, 0.5) ||
                        InTriangle(std::abs(u), v, 0.2, -0.7, 0.62, -0.45, 0.55, -1.05) ||
                        InEllipse(u, v, 0, 0.62, 0.45, 0.4);
             }},
        {.name = "fish",
         .mirrored = false,
         .inside =
             [](double u, double v) {
                 // The body ends at u = 0.2 - 0.8 = -0.6 and the tail's apex is at -0.45, so the
                 // two overlap.
                 return InEllipse(u, v, 0.2, 0, 0.8, 0.55) || InTriangle(u, v, -0.45, 0, -1, -0.7, -1, 0.7);
             }},
        {.name = "bird",
         .mirrored = false,
         .inside =
             [](double u, double v) {
                 return InEllipse(u, v, 0, 0.2, 0.65, 0.45) || InEllipse(u, v, 0.55, -0.45, 0.3, 0.3) ||
                        InTriangle(u, v, 0.8, -0.55, 1.05, -0.4, 0.8, -0.3) ||
                        InTriangle(u, v, -0.5, 0.1, -1, -0.4, -1, 0.3);
             }},
        {.name = "bridge",
         .inside =
             [](double u, double v) {
                 const bool deck = InBox(u, v, -1, -1, 1, -0.35);
                 // The arch is cut by an ellipse centred on the bottom edge. Its top is at v = 1 -
                 // 1.2 = -0.2, below the deck's underside at -0.35, so the opening never reaches
                 // the deck.
                 const bool piers = InBox(u, v, -1, -1, 1, 1) && Sq(u / 0.62) + Sq((v - 1) / 1.2) > 1;
                 return deck || piers;
             }},
        {.name = "tree",
         .inside =
             [](double u, double v) {
                 // The two tiers and the trunk overlap in v, which keeps the tree in one piece.
                 return InTriangle(u, v, 0, -1, -0.6, -0.25, 0.6, -0.25) ||
                        InTriangle(u, v, 0, -0.6, -1, 0.55, 1, 0.55) || InBox(u, v, -0.2, 0.5, 0.2, 1);
             }},
        {.name = "house",
         .inside =
             [](double u, double v) {
                 return InTriangle(u, v, 0, -1, -1, -0.15, 1, -0.15) ||
                        (InBox(u, v, -0.8, -0.2, 0.8, 1) && !InBox(u, v, -0.2, 0.45, 0.2, 1));
             }},
        {.name = "crown",
         .inside =
             [](double u, double v) {
                 if (InBox(u, v, -1, 0.2, 1, 1)) return true;
                 const double side = std::abs(u);
                 // The folded triangle gives both outer spikes, with tips at u = -1 and 1. The
                 // spike bases lie at v = 0.25, just inside the band that starts at 0.2.
                 return InTriangle(side, v, 0.55, 0.25, 1, 0.25, 1, -1) ||
                        InTriangle(u, v, -0.3, 0.25, 0.3, 0.25, 0, -0.8);
             }},
        {.name = "moon",
         .mirrored = false,
         .inside = [](double u,
                      double v) { return InEllipse(u, v, 0, 0, 1, 1) && !InEllipse(u, v, 0.45, -0.15, 0.75, 0.8); }},
        {.name = "cup",
         .inside =
             [](double u, double v) {
                 // The ellipse is centred on the top edge and only its lower half is kept, giving
                 // a bowl that reaches down to v = -0.25, where the stem has already begun.
                 return (InEllipse(u, v, 0, -1, 0.85, 0.75) && v >= -1) || InBox(u, v, -0.16, -0.3, 0.16, 0.7) ||
                        InBox(u, v, -0.6, 0.7, 0.6, 1);
             }},
        {.name = "mushroom",
         .inside =
             [](double u, double v) {
                 return (InEllipse(u, v, 0, 0, 1, 0.9) && v <= 0.05) || InBox(u, v, -0.3, 0, 0.3, 1);
             }},
        {.name = "bowtie",
         .inside =
             [](double u, double v) {
                 return std::abs(v) <= 0.25 + 0.75 * std::abs(u) && std::abs(u) <= 1 && std::abs(v) <= 1;
             }},
        {.name = "stairs",
         .mirrored = false,
         .inside =
             [](double u, double v) {
                 // Splits the square into four columns and four rows counted from the bottom.
                 // Column 0 fills rows 0 and 1, column 1 fills up to row 2, and columns 2 and 3
                 // are full height, so the steps climb to the right.
                 return InBox(u, v, -1, -1, 1, 1) && std::floor((u + 1) * 2) >= std::floor((1 - v) * 2) - 1;
             }},
        {.name = "rocket",
         .inside =
             [](double u, double v) {
                 return InEllipse(u, v, 0, -0.2, 0.38, 0.8) || InTriangle(std::abs(u), v, 0.3, 0.2, 0.3, 0.8, 0.8, 1);
             }},
        {.name = "bell",
         .inside =
             [](double u, double v) {
                 return (InEllipse(u, v, 0, -0.25, 0.55, 0.75) && v <= 0.3) || InBox(u, v, -0.95, 0.3, 0.95, 0.7) ||
                        InEllipse(u, v, 0, 0.85, 0.2, 0.18);
             }},
        {.name = "anchor",
         .inside =
             [](double u, double v) {
                 return InEllipse(u, v, 0, -0.85, 0.22, 0.18) || InBox(u, v, -0.12, -0.7, 0.12, 0.9) ||
                        InBox(u, v, -0.55, -0.5, 0.55, -0.32) ||
                        (Sq(u) + Sq((v - 0.1) / 0.9) <= 1 && Sq(u) + Sq((v - 0.1) / 0.9) >= 0.55 && v >= 0.3);
             }},
    };
    // The flag must agree with the grid: true only when every row reads the same backwards.
    shapes.push_back(Letter('H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, true));
    shapes.push_back(Letter('T', {"#####", "#####", "..#..", "..#..", "..#..", "..#..", "..#.."}, true));
    shapes.push_back(Letter('U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, true));
    shapes.push_back(Letter('X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}, true));
    shapes.push_back(Letter('A', {"..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"}, true));
    shapes.push_back(Letter('M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}, true));
    shapes.push_back(Letter('W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}, true));
    shapes.push_back(Letter('Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}, true));
    shapes.push_back(Letter('O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, true));
    shapes.push_back(Letter('E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}, false));
    shapes.push_back(Letter('L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}, false));
    shapes.push_back(Letter('S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}, false));
    shapes.push_back(Letter('Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}, false));
    shapes.push_back(Letter('K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}, false));
    return shapes;
}

}  // namespace

const std::vector<Shape>& ShapeLibrary()
{
    // The vector is never changed after this, so pointers to its shapes, such as those Generate
    // collects, stay valid.
    static const std::vector<Shape> shapes = Build();
    return shapes;
}

}  // namespace layouts
