#pragma once
// Contrast of text against what it is drawn on, by the WCAG formula, and the
// nearest readable colour when a theme pairs a text colour with a fill it was
// not meant for (a dark window face under a blue link, say).
namespace nuvelka {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Relative luminance, 0 (black) to 1 (white).
double relativeLuminance(Rgb colour);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter one: 1 to 21.
double contrastRatio(Rgb a, Rgb b);

// Normal text needs 4.5:1.
inline constexpr double kReadableContrast = 4.5;

// `wanted` itself when it reaches `minimum` against `ground`; otherwise the
// least mix of it with white or black (whichever stands out more on `ground`)
// that does, so the hue stays recognisable.
Rgb readableOn(Rgb wanted, Rgb ground, double minimum = kReadableContrast);

// `ground` tinted towards `hue` (at most `strength` of the way), as far as
// `text` on it stays readable: a marker colour for light and dark themes.
Rgb readableTint(Rgb ground, Rgb hue, Rgb text, double strength = 0.4, double minimum = kReadableContrast);

}  // namespace nuvelka
