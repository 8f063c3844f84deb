/*
 * Converts hue, saturation and lightness to an opaque colour by the two-level method: m1 and m2
 * bound the channels, and each channel is read from one hue ramp at the hue shifted by +120 (red),
 * 0 (green) or -120 (blue) degrees.
 */
#include "uColHSL.h"

#include "rounding.h"

namespace quorin {

namespace {

// One channel of the HSL-to-RGB conversion for a hue h in 0..359.
double HueChannel(double m1, double m2, int h) {
    if (h < 60) return m1 + (m2 - m1) * h / 60;
    if (h < 180) return m2;
    if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

uint8_t ChannelByte(double c) { return static_cast<uint8_t>(Trunc(c * 255)); }

}  // namespace

TAlphaColor HSLToRGB(int H, int S, int L) {
    // Negative hues wrap too: -30 gives 330.
    H = static_cast<int>(PosMod(H, 360));
    const double s = S / 100.0, l = L / 100.0;
    if (S == 0) return FMXRGB(ChannelByte(l), ChannelByte(l), ChannelByte(l));
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    const int hr = H + 120 >= 360 ? H + 120 - 360 : H + 120;
    const int hb = H - 120 < 0 ? H - 120 + 360 : H - 120;
    return FMXRGB(ChannelByte(HueChannel(m1, m2, hr)), ChannelByte(HueChannel(m1, m2, H)),
                  ChannelByte(HueChannel(m1, m2, hb)));
}

TAlphaColor GPCol(int id) {
    const int k = id % 11;
    // Steps of 1440/11 degrees (four turns over eleven ids): id 1 gives 131, id 2 gives 262.
    const int hue = static_cast<int>(Round(k * 1440.0 / 11) % 360);
    return HSLToRGB(hue, 100, 75);
}

}  // namespace quorin
