#pragma once
#include <string_view>
#include <vector>

#include "frontend/sdl/mask.h"

namespace frontend {

// A picture built from filled primitives in a unit box (x and y from -1 to 1, y up). Each
// primitive either adds to what is covered or cuts it away, in order, so holes and outlines are
// drawn as cuts over fills.
class IconCanvas {
  public:
    struct Point {
        float x, y;
    };
    void polygon(std::vector<Point> points, bool cut = false);
    void circle(Point c, float r, bool cut = false);
    // A ring between radii, over the angles [from, to] in degrees (counter-clockwise from +x).
    void arc(Point c, float rInner, float rOuter, float from, float to, bool cut = false);
    // A line segment with round ends, `width` across.
    void line(Point a, Point b, float width, bool cut = false);
    void rect(Point min, Point max, float radius = 0, bool cut = false);

    // Coverage of the picture at a point of the unit box.
    bool covers(float x, float y) const;
    Mask rasterize(int w, int h) const;

  private:
    enum class Kind { Polygon, Circle, Arc, Line, Rect };
    struct Prim {
        Prim(Kind k, bool isCut) : kind(k), cut(isCut) {}
        Kind kind;
        bool cut;
        std::vector<Point> pts;  // polygon; line ends (2); circle/arc/rect use pts[0] (and [1])
        float a = 0, b = 0, c = 0, d = 0;              // radii, angles, width, corner radius
        float minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounds, to skip it fast
    };
    static bool inside(const Prim& p, float x, float y);
    void add(Prim p);
    std::vector<Prim> prims_;
};

using IconDraw = void (*)(IconCanvas&);

// The drawing function of a named icon, or null for a name the painter does not know.
IconDraw findIcon(std::string_view name);
// Every icon name, for tests and tools.
std::vector<std::string_view> iconNames();

}  // namespace frontend
