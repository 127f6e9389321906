/*
 * Checks the colour arithmetic against known numbers: the CIEDE2000 difference of two Lab colours,
 * the step from sRGB bytes to Lab, and the PSNR of a mean squared error. The difference test runs
 * a table of pairs in both orders, and the other two compare a handful of values. Each tolerance
 * follows from how many decimals the expected values carry.
 */
#include "palcheck/color_difference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using palcheck::Lab;

// The published test pairs of the CIEDE2000 formula, with their differences
// to four decimals: they exercise the hue wrap-around, the mean hue's
// branches and the rotation term.
struct DifferenceCase {
    Lab first, second;
    double difference;
};

// Several rows differ only in the last digit of one coordinate, to sit on either side of a branch.
// With 2.4900, -0.0010 against -2.4900, b the two hues are almost opposite, and the result jumps
// from 7.1792 to 7.2195 as b goes from 0.0010 to 0.0011, because the mean hue flips to the other
// side. Rows with a and b both 0 have no hue at all.
const DifferenceCase kCases[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(Ciede2000, GivesThePublishedDifferences) {
    for (const DifferenceCase& c : kCases) {
        // Half a unit of the fourth decimal: the closest agreement that values rounded to four
        // decimals can show.
        EXPECT_NEAR(palcheck::Ciede2000(c.first, c.second), c.difference, 0.00005)
            << c.first.l << " " << c.first.a << " " << c.first.b << " / " << c.second.l << " " << c.second.a << " "
            << c.second.b;
        // The order of the two colours must not matter, so the sign of a hue difference may not
        // leak into the result.
        EXPECT_NEAR(palcheck::Ciede2000(c.second, c.first), c.difference, 0.00005) << "symmetric";
    }
    // An exact comparison: equal colours must give 0 itself, with no rounding residue and no NaN
    // from a square root.
    EXPECT_EQ(palcheck::Ciede2000(Lab{40, 10, -20}, Lab{40, 10, -20}), 0.0);
}

TEST(LabFromSrgb, PutsTheCornersOfTheCubeWhereCielabHasThem) {
    struct Corner {
        std::uint8_t r, g, b;
        Lab lab;
    };
    // White and black exactly; the primaries as CIELAB tables give them.
    const Corner corners[] = {
        {255, 255, 255, {100.0, 0.0, 0.0}},  {0, 0, 0, {0.0, 0.0, 0.0}},           {255, 0, 0, {53.24, 80.09, 67.20}},
        {0, 255, 0, {87.73, -86.18, 83.18}}, {0, 0, 255, {32.30, 79.19, -107.86}}, {128, 128, 128, {53.59, 0.0, 0.0}},
    };
    // The expected values have two decimals, so 0.01 leaves room for their rounding. The grey must
    // come out with a and b near 0, which fails if the white point and the matrix do not agree.
    for (const Corner& corner : corners) {
        Lab lab = palcheck::LabFromSrgb(corner.r, corner.g, corner.b);
        // The casts make a failure print numbers; a uint8_t would be streamed as a character.
        EXPECT_NEAR(lab.l, corner.lab.l, 0.01) << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
        EXPECT_NEAR(lab.a, corner.lab.a, 0.01) << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
        EXPECT_NEAR(lab.b, corner.lab.b, 0.01) << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
    }
}

TEST(Psnr, OfKnownErrors) {
    // No error means a division by zero inside the logarithm's argument; the result has to be
    // infinity, which the reports print as "inf".
    EXPECT_TRUE(std::isinf(palcheck::PsnrOfMeanSquaredError(0)));
    // One channel of one pixel off by 255 in a picture of one pixel: mean
    // squared error 255^2 / 3.
    EXPECT_NEAR(palcheck::PsnrOfMeanSquaredError(255.0 * 255.0 / 3), 10 * std::log10(3.0), 1e-12);
    // A mean squared error of 1 leaves 10 log10(255^2) = 20 log10(255) = 48.1308 dB.
    EXPECT_NEAR(palcheck::PsnrOfMeanSquaredError(1.0), 48.1308, 0.0001);
}

}  // namespace
