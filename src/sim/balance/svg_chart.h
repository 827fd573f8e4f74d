#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sim {

// A small SVG chart: a plot area with two axes, ticks, labels, and what the report draws in it
// (bars, lines, a band, markers). Coordinates are data values; the chart maps them.
class SvgChart {
  public:
    struct Axis {
        double lo = 0, hi = 1;
        bool log2 = false;  // ticks and spacing by powers of two
        std::string title;
    };
    struct Tick {
        double value;
        std::string label;
    };

    SvgChart(std::string title, Axis x, Axis y, int width = 760, int height = 360);

    void xTicks(const std::vector<Tick>& ticks) { xTicks_ = ticks; }
    void yTicks(const std::vector<Tick>& ticks) { yTicks_ = ticks; }
    // Ticks at round steps through the axis (about `count` of them).
    static std::vector<Tick> roundTicks(const Axis& axis, int count,
                                        const std::string& suffix = "");

    // A bar from x0 to x1 up to y, with an optional label over it.
    void bar(double x0, double x1, double y, const std::string& colour,
             const std::string& label = "");
    void line(const std::vector<std::pair<double, double>>& points, const std::string& colour,
              double width = 2, bool steps = false);
    // A filled band between two curves sharing their x values.
    void band(const std::vector<double>& xs, const std::vector<double>& lo,
              const std::vector<double>& hi, const std::string& colour);
    // A dashed vertical line across the plot at x, labelled at the top.
    void marker(double x, const std::string& label, const std::string& colour);
    void legend(const std::string& text, const std::string& colour);

    std::string svg() const;

  private:
    double px(double x) const;
    double py(double y) const;

    std::string title_;
    Axis x_, y_;
    int width_, height_;
    std::vector<Tick> xTicks_, yTicks_;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> legend_;
};

// Text made safe inside HTML and SVG.
std::string escapeXml(const std::string& s);
// 21914 as "21,914"; 1500000 as "1,500,000".
std::string grouped(double v);
// 16000 as "16k", 2000000 as "2m": the ladder's way of writing big values.
std::string shortNumber(double v);

}  // namespace sim
