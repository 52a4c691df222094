/*
 * Computes WCAG relative luminance and contrast ratio, and finds colours that reach a minimum
 * contrast by bisecting along a channel-wise mix of two colours. readableOn mixes the text colour
 * towards white or black; readableTint mixes the ground towards a hue.
 */
#include "colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace nuvelka {

namespace {

double linear(int channel)
{
    // Channels outside 0..255 are clamped before the sRGB linearisation.
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb mix(Rgb from, Rgb to, double t)
{
    // Each channel is rounded: halfway from 0 to 255 gives 127.5, rounded to 128.
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

}  // namespace

double relativeLuminance(Rgb colour)
{
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb readableOn(Rgb wanted, Rgb ground, double minimum)
{
    if (contrastRatio(wanted, ground) >= minimum)
        return wanted;
    const Rgb white{255, 255, 255};
    const Rgb black{0, 0, 0};
    const Rgb extreme = contrastRatio(white, ground) >= contrastRatio(black, ground) ? white : black;
    // Contrast grows steadily along the mix towards the extreme; the
    // steps are fine enough that one channel step is the last to matter.
    double low = 0.0;
    double high = 1.0;
    // Twenty halvings leave an interval about one millionth wide, far below one channel step of
    // 1/255.
    for (int i = 0; i < 20; ++i) {
        const double middle = (low + high) / 2;
        if (contrastRatio(mix(wanted, extreme, middle), ground) >= minimum)
            high = middle;
        else
            low = middle;
    }
    // high only ever moves to a mix that passed, so when none does, the extreme itself is
    // returned.
    return mix(wanted, extreme, high);
}

Rgb readableTint(Rgb ground, Rgb hue, Rgb text, double strength, double minimum)
{
    double low = 0.0;
    double high = strength;
    // Full strength is kept when readable; otherwise low keeps the deepest tint that passed, or
    // the plain ground when none did.
    if (contrastRatio(text, mix(ground, hue, high)) >= minimum)
        return mix(ground, hue, high);
    for (int i = 0; i < 20; ++i) {
        const double middle = (low + high) / 2;
        if (contrastRatio(text, mix(ground, hue, middle)) >= minimum)
            low = middle;
        else
            high = middle;
    }
    return mix(ground, hue, low);
}

}  // namespace nuvelka
