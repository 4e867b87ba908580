// High-contrast numbers as the player sees them: the real surface with the game's own sheets and
// fonts, every tally drawn on every tile set's face at every ratio, measured pixel by pixel where
// its number is drawn, and the same colours seen through the protanopia and deuteranopia
// simulations of Machado, Oliveira and Fernandes (2009) at severity 1.0.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <string>

#include "platform/dimensions.h"
#include "platform/qt/qt_surface.h"
#include "tests/support/contrast.h"
#include "tests/support/gui_application.h"
#include "tests/support/pictures.h"
#include "view/board_painting.h"
#include "view/colours.h"
#include "view/themes.h"

namespace tessaly {
namespace {

using test::Contrast;

QRgb Of(Rgb c) {
    return qRgb(c.Red(), c.Green(), c.Blue());
}

double Linear(int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

int Encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(s * 255));
}

using Matrix = std::array<std::array<double, 3>, 3>;
// Machado et al. 2009, severity 1.0, on linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kSeen{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

QRgb Simulated(QRgb c, const Matrix& m) {
    const double in[3] = {Linear(qRed(c)), Linear(qGreen(c)), Linear(qBlue(c))};
    int out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = Encoded(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
    return qRgb(out[0], out[1], out[2]);
}

// CIE L*a*b* (D65) and the distance of two colours in it, ΔE*ab.
std::array<double, 3> Lab(QRgb c) {
    const double r = Linear(qRed(c)), g = Linear(qGreen(c)), b = Linear(qBlue(c));
    const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
                           0.2126 * r + 0.7152 * g + 0.0722 * b,
                           (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
    double f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : (24389.0 / 27 * xyz[i] + 16) / 116;
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double Distance(QRgb a, QRgb b) {
    const auto la = Lab(a), lb = Lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// The tallies drawn: below zero and above it, one and two digits, the widest the board deals.
constexpr int16_t kTallies[] = {-72, -45, -17, -8, -1, 1, 7, 16, 45};

struct Worst {
    double ratio = 21;
    std::string at;
};

// The least contrast, seen through `m`, between a tally's colour and the face beneath each pixel
// its number changed, over every set, ratio and tally of kTallies, in `style`.
Worst LeastContrast(NumberStyle style, const Matrix& m) {
    Worst worst;
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const TileSheetImages sheets = test::GameSheets(ratio);
        const int side = static_cast<int>(std::lround(kCellPixels * ratio));
        for (int set = 0; set < kTileSets; ++set) {
            QtSurface bare(sheets, ratio);
            bare.CopySprite(set, kFaceSprite, 0, 0);
            const QImage face = bare.Image().copy(0, 0, side, side);
            for (const int16_t tally : kTallies) {
                BoardState s;
                s.Theme = static_cast<int16_t>(set);
                s.Kind(0, 0) = CellKind::Tally;
                s.Num(0, 0) = tally;
                const CellLook look = LookOf(s, 0, 0, style);
                QtSurface drawn(sheets, ratio);
                DrawCellLook(drawn, 0, 0, look);
                const QImage number = drawn.Image().copy(0, 0, side, side);
                const QRgb ink = Simulated(Of(look.Colour), m);
                int inked = 0;
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        if (number.pixel(x, y) == face.pixel(x, y)) continue;
                        ++inked;
                        const double c = Contrast(ink, Simulated(face.pixel(x, y), m));
                        if (c < worst.ratio) {
                            worst = {c, "set " + std::string(1, char('A' + set)) + " at " +
                                            std::to_string(ratio) + " x, tally " +
                                            std::to_string(tally) + ", pixel (" +
                                            std::to_string(x) + ", " + std::to_string(y) + ")"};
                        }
                    }
                }
                EXPECT_GT(inked, 0) << "no number drawn: set " << set << ", " << tally;
            }
        }
    }
    return worst;
}

// At least 4.5:1 at the worst pixel under any tally of any set, also for a player with
// protanopia or deuteranopia; the plain red and blue, which the option mends, do not reach it.
TEST(HighContrastNumbers, EveryTallyStandsOutAtEveryPixelOfEveryFace) {
    for (const auto& [m, seen] : {std::pair{&kSeen, "as seen"},
                                  {&kProtanopia, "with protanopia"},
                                  {&kDeuteranopia, "with deuteranopia"}}) {
        const Worst strong = LeastContrast(NumberStyle::HighContrast, *m);
        EXPECT_GE(strong.ratio, 4.5) << seen << ": " << strong.at;
    }
    EXPECT_LT(LeastContrast(NumberStyle::Plain, kSeen).ratio, 2.0);
}

// Red, black and blue tallies stay apart from each other as seen and through both simulations:
// their colours lie at least 12 units apart in CIELAB (ΔE*ab). Their lightness cannot differ
// much: 4.5:1 against set A's darkest face pixel leaves each at a luminance of 0.015 at most.
TEST(HighContrastNumbers, RedBlackAndBlueTalliesStayApartWhenColourBlind) {
    const QRgb inks[] = {Of(kStrongRed), Of(kBlack), Of(kStrongBlue)};
    for (const auto& [m, seen] : {std::pair{&kSeen, "as seen"},
                                  {&kProtanopia, "with protanopia"},
                                  {&kDeuteranopia, "with deuteranopia"}}) {
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j) {
                EXPECT_GE(Distance(Simulated(inks[i], *m), Simulated(inks[j], *m)), 12.0)
                    << seen << ": inks " << i << " and " << j;
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
