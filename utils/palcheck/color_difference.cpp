/*
 * Turns 8-bit sRGB colours into a perceptual distance, and a mean squared error into decibels.
 * LabFromSrgb looks each channel up as linear light, mixes the three into XYZ and compands their
 * ratios to white; Ciede2000 then compares two such results. The linear table is the only shared
 * state, filled on first use and only read after that. Angles travel in degrees, and the small
 * trigonometric helpers convert them.
 */
#include "palcheck/color_difference.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace palcheck {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// The linear light of every sRGB channel byte.
const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> linear{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            linear[std::size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    return table;
}

// CIELAB's companding of a ratio to the white point.
double LabCurve(double t) {
    constexpr double delta = 6.0 / 29.0;
    // The straight part avoids the cube root's unbounded slope near black and meets it at 6/29. At
    // t = 0 it gives 4/29, so black gets l = 116 * 4/29 - 16 = 0.
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

// An angle in degrees of the point (a, b), in [0, 360); 0 at the origin.
double HueDegrees(double b, double a) {
    if (a == 0 && b == 0) return 0;
    double h = std::atan2(b, a) * kDegrees;
    return h < 0 ? h + 360 : h;
}

double Pow7(double x) {
    double x2 = x * x;
    return x2 * x2 * x2 * x;
}

double CosDegrees(double degrees) { return std::cos(degrees / kDegrees); }
double SinDegrees(double degrees) { return std::sin(degrees / kDegrees); }

}  // namespace

Lab LabFromSrgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::array<double, 256>& linear = LinearTable();
    double r = linear[red], g = linear[green], b = linear[blue];
    double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    double fx = LabCurve(x / 0.95047), fy = LabCurve(y / 1.0), fz = LabCurve(z / 1.08883);
    return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Ciede2000(const Lab& first, const Lab& second) {
    constexpr double pow25To7 = 6103515625.0;  // 25^7
    double c1 = std::hypot(first.a, first.b), c2 = std::hypot(second.a, second.b);
    double meanC = (c1 + c2) / 2;
    // g runs from 0.5 for greys down towards 0 at high chroma, so a is stretched most near grey.
    // Both colours share the g of their mean chroma.
    double g = 0.5 * (1 - std::sqrt(Pow7(meanC) / (Pow7(meanC) + pow25To7)));
    double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    double chroma1 = std::hypot(a1, first.b), chroma2 = std::hypot(a2, second.b);
    double h1 = HueDegrees(first.b, a1), h2 = HueDegrees(second.b, a2);

    double deltaL = second.l - first.l;
    double deltaC = chroma2 - chroma1;
    double deltaHue = 0;
    bool achromatic = chroma1 * chroma2 == 0;
    if (!achromatic) {
        deltaHue = h2 - h1;
        // Goes the short way round the circle: from hue 350 to 10 the difference -340 becomes 20.
        if (deltaHue > 180) deltaHue -= 360;
        else if (deltaHue < -180) deltaHue += 360;
    }
    double deltaH = 2 * std::sqrt(chroma1 * chroma2) * SinDegrees(deltaHue / 2);

    double meanL = (first.l + second.l) / 2;
    double meanChroma = (chroma1 + chroma2) / 2;
    double meanHue = h1 + h2;
    // A grey has hue 0 here, so the undivided sum keeps the other colour's hue. Otherwise the mean
    // lies on the shorter arc: 350 and 20 give (370 - 360) / 2 = 5.
    if (!achromatic) {
        if (std::fabs(h1 - h2) <= 180) meanHue = (h1 + h2) / 2;
        else if (h1 + h2 < 360) meanHue = (h1 + h2 + 360) / 2;
        else meanHue = (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * CosDegrees(meanHue - 30) + 0.24 * CosDegrees(2 * meanHue) +
               0.32 * CosDegrees(3 * meanHue + 6) - 0.20 * CosDegrees(4 * meanHue - 63);
    double deltaTheta = 30 * std::exp(-((meanHue - 275) / 25) * ((meanHue - 275) / 25));
    double rc = 2 * std::sqrt(Pow7(meanChroma) / (Pow7(meanChroma) + pow25To7));
    double lightness50 = (meanL - 50) * (meanL - 50);
    double sl = 1 + 0.015 * lightness50 / std::sqrt(20 + lightness50);
    double sc = 1 + 0.045 * meanChroma;
    double sh = 1 + 0.015 * meanChroma * t;
    // Never positive, and strongest for saturated colours with a mean hue near 275; there, chroma
    // and hue differences of equal sign partly cancel.
    double rt = -SinDegrees(2 * deltaTheta) * rc;

    double l = deltaL / sl, c = deltaC / sc, h = deltaH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double PsnrOfMeanSquaredError(double meanSquaredError) {
    // Keeps zero out of the division. An error of 65.025 gives 10 * log10(1000) = 30 dB.
    if (meanSquaredError <= 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 / meanSquaredError);
}

}  // namespace palcheck
