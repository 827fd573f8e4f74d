/*
 * Builds a chart as SVG text. Each drawing call maps its data values to pixels at once and appends
 * the markup to a shared body, so later calls paint over earlier ones. The ticks and legend
 * entries are only stored, and svg() puts everything together: title, grid and ticks under the
 * body, axis lines and legend over it. Labels and titles are escaped on the way in, while colours
 * are written as given. The free functions format numbers for labels and escape text.
 */
#include "sim/balance/svg_chart.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// Margins in pixels around the plot. A chart of 760 by 360 keeps a plot of 670 by 270, from (70,
// 40) to (740, 310).
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The floor keeps zero and negative values finite on a log axis, at about -29.9, where log2 would
// give minus infinity or NaN.
double logOf(double v) {
    return std::log2(std::max(v, 1e-9));
}

}  // namespace

// Works in one pass, so the ampersands it adds are not escaped again, but text that was already
// escaped would be. Apostrophes stay, so an attribute holding the result needs double quotes.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string grouped(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    std::string digits = buf, out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 21914 that is before
        // index 2, with 3 left, giving "21,914".
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    // The sign is dropped when the value rounds to zero: -0.4 gives "0", not "-0".
    return (v < 0 && digits != "0" ? "-" : "") + out;
}

std::string shortNumber(double v) {
    struct Unit {
        double size;
        const char* suffix;
    };
    // The ladder writes 16000 as "16k": thousands from ten thousand on.
    for (const Unit& u : {Unit{1e9, "b"}, Unit{1e6, "m"}, Unit{1e4, "k"}}) {
        if (std::fabs(v) >= u.size) {
            // Thousands start at 10000 but are still counted in 1000s: 16000 gives "16k", while
            // 9999 falls through to "9,999".
            const double d = u.size == 1e4 ? 1e3 : u.size;
            char buf[32];
            double q = v / d;
            // One decimal appears only when the quotient is not whole: 1500000 gives "1.5m",
            // 2000000 gives "2m".
            std::snprintf(buf, sizeof buf, q == std::floor(q) ? "%.0f%s" : "%.1f%s", q, u.suffix);
            return buf;
        }
    }
    return grouped(v);
}

SvgChart::SvgChart(std::string title, Axis x, Axis y, int width, int height)
    : title_(std::move(title)), x_(std::move(x)), y_(std::move(y)), width_(width), height_(height) {
    // An empty or reversed range would make px() and py() divide by zero or flip the axis. The
    // negated test also catches a NaN `hi`. With lo and hi both 5, hi becomes 6.
    if (!(x_.hi > x_.lo)) x_.hi = x_.lo + 1;
    if (!(y_.hi > y_.lo)) y_.hi = y_.lo + 1;
}

// Interpolates between the axis ends, in logarithms on a log axis: on 1 to 1024, 32 lies halfway,
// at 70 + 670 / 2 = 405 for the default width. Values outside the range are not clamped and land
// outside the plot.
double SvgChart::px(double x) const {
    const double w = width_ - kLeft - kRight;
    const double f = x_.log2 ? (logOf(x) - logOf(x_.lo)) / (logOf(x_.hi) - logOf(x_.lo))
                             : (x - x_.lo) / (x_.hi - x_.lo);
    return kLeft + w * f;
}

double SvgChart::py(double y) const {
    const double h = height_ - kTop - kBottom;
    const double f = y_.log2 ? (logOf(y) - logOf(y_.lo)) / (logOf(y_.hi) - logOf(y_.lo))
                             : (y - y_.lo) / (y_.hi - y_.lo);
    // SVG's y grows downwards, hence 1 - f: on an axis from 0 to 100 at the default height, 25
    // lands at 40 + 270 * 0.75 = 242.5.
    return kTop + h * (1 - f);
}

std::vector<SvgChart::Tick> SvgChart::roundTicks(const Axis& axis, int count,
                                                 const std::string& suffix) {
    std::vector<Tick> out;
    if (axis.log2) {
        // Starts at the first power of two not below `lo`: 3 to 20 gives 4, 8, 16. The small slack
        // keeps a tick that rounding puts just past `hi`.
        for (double v = std::exp2(std::ceil(logOf(axis.lo))); v <= axis.hi * 1.0001; v *= 2)
            out.push_back({v, shortNumber(v) + suffix});
        // Every other power of two when they crowd.
        while (out.size() > static_cast<size_t>(count) * 2) {
            // Halves until at most twice `count` remain, keeping the first tick: with a count of
            // 4, 20 ticks become 10, then 5.
            std::vector<Tick> half;
            for (size_t i = 0; i < out.size(); i += 2) half.push_back(out[i]);
            out = half;
        }
        return out;
    }
    const double span = axis.hi - axis.lo;
    const double raw = span / std::max(1, count);
    const double mag = std::pow(10, std::floor(std::log10(raw)));
    double step = mag;
    // Takes the smallest round multiple that reaches the raw step. A span of 730 with a count of 6
    // gives raw 121.7 and mag 100, so the step is 200 and the ticks from 0 are 0, 200, 400, 600.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (mag * m >= raw) {
            step = mag * m;
            break;
        }
    // Starts at the first multiple of the step inside the axis. The tolerance saves the tick at
    // `hi` from the rounding that repeated adding builds up.
    for (double v = std::ceil(axis.lo / step) * step; v <= axis.hi + step * 1e-9; v += step)
        out.push_back({v, shortNumber(v) + suffix});
    return out;
}

void SvgChart::bar(double x0, double x1, double y, const std::string& colour,
                   const std::string& label) {
    // One pixel off each side leaves a gap of two between neighbouring bars. A log axis has no
    // zero, so bars stand on its low end there.
    const double left = px(x0) + 1, right = px(x1) - 1, top = py(y), base = py(y_.log2 ? y_.lo : 0);
    // SVG allows no negative sizes: a bar below zero swaps its top and base, and one narrower than
    // the gap gets width 0.
    body_ += "<rect x=\"" + num(left) + "\" y=\"" + num(std::min(top, base)) + "\" width=\"" +
             num(std::max(0.0, right - left)) + "\" height=\"" + num(std::fabs(base - top)) +
             "\" fill=\"" + colour + "\"/>\n";
    if (!label.empty())
        body_ += "<text x=\"" + num((left + right) / 2) + "\" y=\"" + num(top - 4) +
                 "\" text-anchor=\"middle\" font-size=\"11\" fill=\"#333\">" + escapeXml(label) +
                 "</text>\n";
}

void SvgChart::line(const std::vector<std::pair<double, double>>& points, const std::string& colour,
                    double width, bool steps) {
    if (points.empty()) return;
    std::string d;
    for (size_t i = 0; i < points.size(); ++i) {
        const double x = px(points[i].first), y = py(points[i].second);
        if (i == 0) {
            d += "M" + num(x) + " " + num(y);
        } else {
            // A step runs level to the new x first, so the line below then only climbs or drops:
            // each value holds until the next point.
            if (steps) d += " H" + num(x);
            d += " L" + num(x) + " " + num(y);
        }
    }
    body_ += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
             num(width) + "\"/>\n";
}

void SvgChart::band(const std::vector<double>& xs, const std::vector<double>& lo,
                    const std::vector<double>& hi, const std::string& colour) {
    // Lists of unequal length draw nothing, which keeps the indexing below in range.
    if (xs.empty() || lo.size() != xs.size() || hi.size() != xs.size()) return;
    std::string d;
    for (size_t i = 0; i < xs.size(); ++i)
        d += (i ? " L" : "M") + num(px(xs[i])) + " " + num(py(hi[i]));
    // Goes back along the lower curve from right to left, so the closed path encloses the band
    // without crossing itself. The test comes before the decrement takes effect, as an unsigned
    // index can't go below zero.
    for (size_t i = xs.size(); i-- > 0;) d += " L" + num(px(xs[i])) + " " + num(py(lo[i]));
    body_ += "<path d=\"" + d + " Z\" fill=\"" + colour + "\" stroke=\"none\"/>\n";
}

void SvgChart::marker(double x, const std::string& label, const std::string& colour) {
    const double X = px(x);
    body_ += "<line x1=\"" + num(X) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(X) + "\" y2=\"" +
             num(height_ - kBottom) + "\" stroke=\"" + colour +
             "\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\"/>\n";
    body_ += "<text x=\"" + num(X + 4) + "\" y=\"" + num(kTop + 12) +
             "\" font-size=\"12\" fill=\"" + colour + "\">" + escapeXml(label) + "</text>\n";
}

void SvgChart::legend(const std::string& text, const std::string& colour) {
    legend_.push_back({text, colour});
}

// Changes no member, so it may be called again after more drawing. The order of the appends is the
// stacking order.
std::string SvgChart::svg() const {
    const double plotBottom = height_ - kBottom, plotRight = width_ - kRight;
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width_) +
                    "\" height=\"" + std::to_string(height_) + "\" viewBox=\"0 0 " +
                    std::to_string(width_) + " " + std::to_string(height_) +
                    "\" font-family=\"DejaVu Sans, sans-serif\">\n"
                    "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    s += "<text x=\"" + num(kLeft) + "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">" +
         escapeXml(title_) + "</text>\n";
    for (const Tick& t : yTicks_) {
        const double y = py(t.value);
        s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(y) + "\" x2=\"" + num(plotRight) +
             "\" y2=\"" + num(y) + "\" stroke=\"#e4e4e4\"/>\n";
        s += "<text x=\"" + num(kLeft - 6) + "\" y=\"" + num(y + 4) +
             "\" text-anchor=\"end\" font-size=\"11\" fill=\"#555\">" + escapeXml(t.label) +
             "</text>\n";
    }
    for (const Tick& t : xTicks_) {
        const double x = px(t.value);
        s += "<line x1=\"" + num(x) + "\" y1=\"" + num(plotBottom) + "\" x2=\"" + num(x) +
             "\" y2=\"" + num(plotBottom + 5) + "\" stroke=\"#777\"/>\n";
        s += "<text x=\"" + num(x) + "\" y=\"" + num(plotBottom + 18) +
             "\" text-anchor=\"middle\" font-size=\"11\" fill=\"#555\">" + escapeXml(t.label) +
             "</text>\n";
    }
    s += body_;
    // The axis lines come after the body so that bars and bands don't cover them.
    s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(plotBottom) + "\" x2=\"" + num(plotRight) +
         "\" y2=\"" + num(plotBottom) + "\" stroke=\"#333\"/>\n";
    s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(kLeft) +
         "\" y2=\"" + num(plotBottom) + "\" stroke=\"#333\"/>\n";
    s += "<text x=\"" + num((kLeft + plotRight) / 2) + "\" y=\"" + num(height_ - 10.0) +
         "\" text-anchor=\"middle\" font-size=\"12\">" + escapeXml(x_.title) + "</text>\n";
    // Moving first and turning second rotates the title about its own anchor, so it reads upwards
    // at the left edge.
    s += "<text transform=\"translate(16 " + num((kTop + plotBottom) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">" + escapeXml(y_.title) +
         "</text>\n";
    double lx = plotRight - 10;
    // Placed from the right edge leftwards, last entry first, so the entries read in the order
    // they were added.
    for (size_t i = legend_.size(); i-- > 0;) {
        const auto& [text, colour] = legend_[i];
        // An estimate, as text can't be measured here: 7 pixels a byte plus 24 for the swatch and
        // gaps, so a six-letter entry takes 66.
        const double w = 7.0 * static_cast<double>(text.size()) + 24;
        lx -= w;
        s += "<rect x=\"" + num(lx) + "\" y=\"12\" width=\"14\" height=\"10\" fill=\"" + colour +
             "\"/>\n<text x=\"" + num(lx + 18) + "\" y=\"21\" font-size=\"12\">" + escapeXml(text) +
             "</text>\n";
    }
    return s + "</svg>\n";
}

}  // namespace sim
