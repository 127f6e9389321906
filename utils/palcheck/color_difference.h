// How different two colours look: CIEDE2000 on CIELAB colours made from
// sRGB bytes (D65 white), and the peak signal-to-noise ratio of 8-bit
// channels.
#pragma once

#include <array>
#include <cstdint>

namespace palcheck {

struct Lab {
    double l = 0, a = 0, b = 0;
};

// An sRGB colour of 8-bit channels in CIELAB (D65 white, 2 degree observer).
Lab LabFromSrgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The CIEDE2000 colour difference, with the parametric factors kL = kC =
// kH = 1.
double Ciede2000(const Lab& first, const Lab& second);

// Beyond this CIEDE2000 difference most people see two colours side by side
// as different.
constexpr double kVisibleDifference = 2.0;

// The peak signal-to-noise ratio in decibels of a mean squared error of
// 8-bit channel values; infinite for 0.
double PsnrOfMeanSquaredError(double meanSquaredError);

}  // namespace palcheck
