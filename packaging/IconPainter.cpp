// Paints the game's launcher icon: a gold police badge with a blue star on
// a rounded square in the game's blue. Writes the hicolor sizes as PNG and
// a scalable SVG of the same shapes:
//   mp-icon-painter OUTDIR ICON_NAME
//   -> OUTDIR/<n>x<n>/apps/ICON_NAME.png, OUTDIR/scalable/apps/ICON_NAME.svg
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Shape coordinates are fractions of the icon's side, y down, so the same outlines serve each PNG
// size and the SVG.
struct Point {
    double x, y;
};
using Polygon = std::vector<Point>;
// Channels run from 0 to 1; WritePng and Hex scale them to 255.
struct Colour {
    double r, g, b;
};

constexpr std::array<int, 8> kSizes = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr Colour kBlueTop{0.30, 0.60, 1.00};
constexpr Colour kBlueBottom{0.16, 0.40, 0.86};
constexpr Colour kGold{1.00, 0.78, 0.24};
constexpr Colour kGoldEdge{0.55, 0.36, 0.05};
constexpr Colour kStar{0.12, 0.25, 0.58};
// Fractions of the side: at 256 the corner radius is 51.2 and the margin 10.24.
constexpr double kCorner = 0.2, kInset = 0.04;

// The badge's outline in the unit square (y down): shoulders at the top, a
// point at the bottom.
Polygon Shield(double grow) {
    // Only the right half is listed, from the top centre down to the bottom point.
    const Polygon half = {{0.50, 0.12}, {0.64, 0.17}, {0.80, 0.21}, {0.80, 0.50},
                          {0.77, 0.62}, {0.70, 0.72}, {0.61, 0.80}, {0.50, 0.88}};
    Polygon p;
    for (const Point& q : half) p.push_back(q);
    // Mirrors the half on the way back up, so 0.80 becomes 0.20. The first and last points lie on
    // the axis and are skipped to avoid duplicates, which leaves 8 + 6 = 14 points.
    for (auto it = half.rbegin() + 1; it != half.rend() - 1; ++it) p.push_back({1.0 - it->x, it->y});
    // Scales about the centre of the square: with grow 1.09, (0.80, 0.50) moves to (0.827, 0.50).
    for (Point& q : p) q = {0.5 + (q.x - 0.5) * grow, 0.5 + (q.y - 0.5) * grow};
    return p;
}

Polygon Star(Point centre, double outer, double inner) {
    Polygon p;
    for (int i = 0; i < 10; ++i) {
        // With y down, -90 degrees points up, so the star stands on two tips. Steps of 36 degrees
        // alternate outer tips (even i) and inner notches (odd i).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        p.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return p;
}

// Even-odd test: each edge crossed to the right of q flips the answer. The strict comparison on
// both ends counts a shared vertex once and skips horizontal edges, so the division never meets a
// zero height.
bool Inside(const Polygon& poly, Point q) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool InRoundedSquare(Point q) {
    // The inner core runs from 0.24 to 0.76, and dx and dy measure how far q lies beyond it. At
    // (0.06, 0.06) both are 0.18 and 0.0648 exceeds 0.04, so the corner is cut; at (0.06, 0.5)
    // only dx counts and the point is inside.
    const double lo = kInset + kCorner, hi = 1.0 - kInset - kCorner;
    const double dx = std::max({lo - q.x, 0.0, q.x - hi});
    const double dy = std::max({lo - q.y, 0.0, q.y - hi});
    return dx * dx + dy * dy <= kCorner * kCorner && q.x >= kInset && q.x <= 1 - kInset && q.y >= kInset &&
           q.y <= 1 - kInset;
}

// Colour and coverage of one sample point, front shape first.
bool Sample(Point q, Colour& c) {
    // Built once, as Sample runs 16 times for each pixel. The enlarged shield shows only as a rim,
    // because the shapes in front of it are tested first.
    static const Polygon edge = Shield(1.09), shield = Shield(1.0), star = Star({0.5, 0.47}, 0.19, 0.08);
    if (Inside(star, q)) return c = kStar, true;
    if (Inside(shield, q)) return c = kGold, true;
    if (Inside(edge, q)) return c = kGoldEdge, true;
    if (!InRoundedSquare(q)) return false;
    const double t = q.y;
    c = {kBlueTop.r + (kBlueBottom.r - kBlueTop.r) * t, kBlueTop.g + (kBlueBottom.g - kBlueTop.g) * t,
         kBlueTop.b + (kBlueBottom.b - kBlueTop.b) * t};
    return true;
}

bool WritePng(const std::string& path, int size) {
    constexpr int kSub = 4;  // 4 x 4 samples a pixel
    // The cast comes before the products so that they are computed in size_t.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    Colour c{};
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis, then are
                    // divided by size to reach the unit square.
                    const Point q{(x + (sx + 0.5) / kSub) / size, (y + (sy + 0.5) / kSub) / size};
                    if (!Sample(q, c)) continue;
                    r += c.r, g += c.g, b += c.b, a += 1;
                }
            unsigned char* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // Alpha is the covered share of all 16 samples: 8 covered give lround(127.5) = 128.
            // Colours divide by a instead, and the test on a avoids dividing by zero where nothing
            // is covered.
            const double n = kSub * kSub;
            // Straight alpha: the colour is the mean of the covered samples.
            px[0] = static_cast<unsigned char>(a ? std::lround(255 * r / a) : 0);
            px[1] = static_cast<unsigned char>(a ? std::lround(255 * g / a) : 0);
            px[2] = static_cast<unsigned char>(a ? std::lround(255 * b / a) : 0);
            px[3] = static_cast<unsigned char>(std::lround(255 * a / n));
        }
    // libpng's simplified interface needs the struct zeroed and its version set before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, as rgba is laid out. The call returns zero on
    // failure.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

std::string SvgPoints(const Polygon& p, double scale) {
    std::string s;
    char buf[64];
    for (const Point& q : p) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", q.x * scale, q.y * scale);
        s += buf;
    }
    return s;
}

std::string Hex(Colour c) {
    char buf[8];
    // The buffer holds '#', six digits and the terminator, which relies on channels within 0 to 1.
    // kGold becomes #ffc73d.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return buf;
}

bool WriteSvg(const std::string& path) {
    // SVG paints later elements on top, so the order is the reverse of Sample's. The shape numbers
    // repeat those in Sample and must change together with them, or the PNG and SVG icons differ.
    constexpr double s = 256;
    std::ofstream out(path);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <defs><linearGradient id=\"bg\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        << "<stop offset=\"0\" stop-color=\"" << Hex(kBlueTop) << "\"/><stop offset=\"1\" stop-color=\""
        << Hex(kBlueBottom) << "\"/></linearGradient></defs>\n"
        << "  <rect x=\"" << kInset * s << "\" y=\"" << kInset * s << "\" width=\"" << (1 - 2 * kInset) * s
        << "\" height=\"" << (1 - 2 * kInset) * s << "\" rx=\"" << kCorner * s << "\" fill=\"url(#bg)\"/>\n"
        << "  <polygon points=\"" << SvgPoints(Shield(1.09), s) << "\" fill=\"" << Hex(kGoldEdge) << "\"/>\n"
        << "  <polygon points=\"" << SvgPoints(Shield(1.0), s) << "\" fill=\"" << Hex(kGold) << "\"/>\n"
        << "  <polygon points=\"" << SvgPoints(Star({0.5, 0.47}, 0.19, 0.08), s) << "\" fill=\"" << Hex(kStar)
        << "\"/>\n"
        << "</svg>\n";
    // A failed open leaves the stream in a failed state through all the insertions, so it is
    // reported here.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mp-icon-painter OUTDIR ICON_NAME\n");
        // Wrong usage exits with 2, a failed write with 1.
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int size : kSizes) {
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // Folders that already exist are accepted, so the icons can be painted again into the same
        // place.
        std::filesystem::create_directories(dir);
        // Stops at the first failure; sizes written before it stay on disk.
        if (!WritePng((dir / (name + ".png")).string(), size)) {
            std::fprintf(stderr, "mp-icon-painter: cannot write the %d px icon\n", size);
            return 1;
        }
    }
    const auto svgDir = out / "scalable" / "apps";
    std::filesystem::create_directories(svgDir);
    if (!WriteSvg((svgDir / (name + ".svg")).string())) {
        std::fprintf(stderr, "mp-icon-painter: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
