// The window icon (16 and 32 pixels, 16 colours) and the larger desktop icons: a beige tile with
// a shaded rim like those of theme A, bearing the game's name in dark letters.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "tools/make-art/canvas.h"
#include "tools/make-art/glyphs.h"
#include "tools/make-art/sheets.h"

namespace makeart {
namespace {

constexpr QRgb kBlack = Hex(0x040404);
constexpr QRgb kPale = Hex(0xFAFAD2);
constexpr QRgb kPaleYellow = Hex(0xFAFABF);
constexpr QRgb kBrown = Hex(0x5A4F32);
constexpr QRgb kDarkBrown = Hex(0x2F2F20);
constexpr QRgb kInk = Hex(0x2F2F20);
// Beige in diagonal bands; the icon stays light so the lettering reads.
constexpr QRgb kBeige[] = {Hex(0xFAFAD2), Hex(0xF7F0BC), Hex(0xF4E5A8), Hex(0xF1DA9A),
                           Hex(0xEFCF90), Hex(0xE3C489), Hex(0xD9B983), Hex(0xCFAF7D)};

}  // namespace

QImage DrawSmallIcon(int size, int scale) {
    const int k = scale;
    QImage img = NewSheet(1, k).copy(0, 0, size * k, size * k);
    Sprite s(img, 0, k);
    const int last = size - 1;
    s.Fill(0, 0, last, last, kBlack);
    const int band = size == 16 ? 2 : 4;
    for (int y = 2 * k; y < (last - 1) * k; ++y) {
        for (int x = 2 * k; x < (last - 1) * k; ++x) {
            const int diagonal = int((s.U(x) + s.U(y) - 0.5) / band);
            s.Set(x, y, kBeige[std::min(7, diagonal * 8 / (2 * size / band))]);
        }
    }
    s.Fill(1, 1, last - 2, 1, kPale);
    s.Fill(1, 2, 1, last - 2, kPaleYellow);
    s.Fill(last - 1, 1, last - 1, last - 1, kBrown);
    s.Fill(1, last - 1, last - 1, last - 1, kBrown);
    if (size == 32) {
        s.Fill(1, last - 2, last - 2, last - 2, Hex(0xA48D64));
        s.Fill(last - 2, 2, last - 2, last - 2, Hex(0xA48D64));
    }
    Mask letters(kCell * k);
    if (size == 16) {
        // Too small for the whole name: its capital, two pixels thick.
        letters.Rect(4 * k, 4 * k, 12 * k - 1, 6 * k - 1);
        letters.Rect(7 * k, 6 * k, 9 * k - 1, 12 * k - 1);
    } else {
        // The name is wider than the face on one line, so it takes two, centred, as on the
        // corner of set C.
        const int w1 = LettersWidth("Tes", Lettering::kSmall);
        const int w2 = LettersWidth("saly", Lettering::kSmall);
        letters = Letters("Tes", Lettering::kSmall, (size - w1) / 2, 5, nullptr, k) |
                  Letters("saly", Lettering::kSmall, (size - w2) / 2, 15, nullptr, k);
    }
    s.Paint(Spread(letters, {{1, 0}, {0, 1}}, k).Minus(letters), kPale);
    s.Paint(letters, kInk);
    return img;
}

QImage DrawLargeIcon(int size) {
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(kBlack));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double outline = std::max(1.0, size / 48.0);
    const double rim = size / 12.0;
    const QRectF outer(outline, outline, size - 2 * outline, size - 2 * outline);
    const QRectF face = outer.adjusted(rim, rim, -rim, -rim);

    // The rim: pale on the top and left, dark brown on the bottom and right, mitred.
    QPainterPath lit;
    lit.moveTo(outer.topLeft());
    lit.lineTo(outer.topRight());
    lit.lineTo(face.topRight());
    lit.lineTo(face.topLeft());
    lit.lineTo(face.bottomLeft());
    lit.lineTo(outer.bottomLeft());
    lit.closeSubpath();
    QPainterPath shaded;
    shaded.moveTo(outer.bottomRight());
    shaded.lineTo(outer.topRight());
    shaded.lineTo(face.topRight());
    shaded.lineTo(face.bottomRight());
    shaded.lineTo(face.bottomLeft());
    shaded.lineTo(outer.bottomLeft());
    shaded.closeSubpath();
    p.setPen(Qt::NoPen);
    QLinearGradient dark(outer.topRight(), outer.bottomRight());
    dark.setColorAt(0, QColor::fromRgb(kBrown));
    dark.setColorAt(1, QColor::fromRgb(kDarkBrown));
    p.setBrush(dark);
    p.drawPath(shaded);
    QLinearGradient light(outer.topLeft(), outer.bottomLeft());
    light.setColorAt(0, QColor::fromRgb(kPale));
    light.setColorAt(1, QColor::fromRgb(kPaleYellow));
    p.setBrush(light);
    p.drawPath(lit);

    QLinearGradient beige(face.topLeft(), face.bottomRight());
    beige.setColorAt(0, QColor::fromRgb(kPale));
    beige.setColorAt(0.5, QColor::fromRgb(Hex(0xEFCF90)));
    beige.setColorAt(1, QColor::fromRgb(Hex(0xCFAF7D)));
    p.setBrush(beige);
    p.drawRect(face);

    // The name, engraved: a dark stroke with a pale lip below and to its right.
    qreal unit_advance = 0;
    VectorName(0, 0, 1, &unit_advance);
    const qreal x_height = face.width() * 0.84 / unit_advance;
    const qreal stroke = std::max(1.2, x_height * 0.22);
    qreal advance = 0;
    const qreal baseline = face.center().y() + x_height * 0.45;
    const QPainterPath name =
        VectorName(face.center().x() - face.width() * 0.42, baseline, x_height, &advance);
    p.setBrush(Qt::NoBrush);
    const QPen pen(QColor::fromRgb(kPale), stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(name.translated(stroke * 0.5, stroke * 0.5));
    QPen ink = pen;
    ink.setColor(QColor::fromRgb(kInk));
    p.setPen(ink);
    p.drawPath(name);
    p.end();
    return img;
}

}  // namespace makeart
