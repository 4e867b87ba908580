#include "tools/make-art/canvas.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace makeart {

void Mask::Rect(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Set(x, y);
}

Mask Mask::Shifted(int dx, int dy) const {
    Mask out;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if ((*this)(x, y)) out.Set(x + dx, y + dy);
    return out;
}

Mask Mask::operator|(const Mask& other) const {
    Mask out = *this;
    for (int i = 0; i < kCell * kCell; ++i)
        out.bits_[i] = bits_[i] || other.bits_[i];
    return out;
}

Mask Mask::Minus(const Mask& other) const {
    Mask out = *this;
    for (int i = 0; i < kCell * kCell; ++i)
        out.bits_[i] = bits_[i] && !other.bits_[i];
    return out;
}

bool Mask::Empty() const {
    return std::none_of(bits_.begin(), bits_.end(), [](bool b) { return b; });
}

Mask MaskFromPath(const QPainterPath& path, qreal pen_width) {
    QImage img(kCell, kCell, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (pen_width > 0) {
            p.setPen(QPen(Qt::white, pen_width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
        }
        p.drawPath(path);
    }
    Mask m;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (qRed(img.pixel(x, y)) > 127) m.Set(x, y);
    return m;
}

Mask MaskFromPathCoverage(const QPainterPath& path, double threshold) {
    constexpr int kSuper = 8;
    QImage img(kCell * kSuper, kCell * kSuper, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.setTransform(QTransform::fromScale(kSuper, kSuper));
        p.drawPath(path);
    }
    Mask m;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            int sum = 0;
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx)
                    sum += qRed(img.pixel(x * kSuper + sx, y * kSuper + sy));
            if (sum >= threshold * 255.0 * kSuper * kSuper) m.Set(x, y);
        }
    }
    return m;
}

void Sprite::Fill(int x0, int y0, int x1, int y1, QRgb c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Set(x, y, c);
}

void Sprite::Paint(const Mask& mask, QRgb c) {
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (mask(x, y)) Set(x, y, c);
}

void Sprite::Frame(int x0, int y0, int x1, int y1, QRgb top_left, QRgb bottom_right) {
    for (int x = x0; x < x1; ++x)
        Set(x, y0, top_left);
    for (int y = y0; y < y1; ++y)
        Set(x0, y, top_left);
    for (int x = x0; x <= x1; ++x)
        Set(x, y1, bottom_right);
    for (int y = y0; y <= y1; ++y)
        Set(x1, y, bottom_right);
}

void Sprite::CopyFrom(const Sprite& other) {
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            Set(x, y, other.At(x, y));
}

QImage NewSheet(int count) {
    QImage img(kCell * count, kCell, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

QImage ToIndexed(const QImage& rgb) {
    std::vector<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.push_back(rgb.pixel(x, y) | 0xff000000u);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    if (colours.size() > 256) {
        std::fprintf(stderr, "make-art: a palette image needs %zu colours, more than 256\n",
                     colours.size());
        std::exit(1);
    }
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y) | 0xff000000u;
            const auto it = std::lower_bound(colours.begin(), colours.end(), c);
            out.setPixel(x, y, static_cast<uint>(it - colours.begin()));
        }
    }
    return out;
}

QRgb Mix(QRgb a, QRgb b, double t) {
    auto lerp = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
    return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

}  // namespace makeart
