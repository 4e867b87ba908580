#include "platform/qt/tile_sheets.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "art/art.h"

namespace tessaly {

namespace {

// Every picture of ours is a PNG: saying so spares loading each image plugin to ask it.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

double UsableRatio(double dpr) {
    return std::isfinite(dpr) && dpr >= 1.0 && dpr <= 16.0 ? dpr : 1.0;
}

}  // namespace

int SheetScaleFor(double devicePixelRatio) {
    const double ratio = UsableRatio(devicePixelRatio);
    // The smallest drawing at least as fine as the screen, scaled down: never one enlarged
    // short of the 3x drawing, whose stair-stepped edges would show.
    return ratio <= 1 ? 1 : ratio <= 2 ? 2 : 3;
}

QImage LoadTileSheet(int theme, double devicePixelRatio) {
    if (theme < 0 || theme >= kTileSets) return {};
    const double ratio = UsableRatio(devicePixelRatio);
    const int scale = SheetScaleFor(ratio);
    // Stored as palette images; drawing from RGB32 avoids a conversion on every sprite.
    QImage drawn =
        ReadPng(kSheetResourcesAt[scale - 1][theme]).convertToFormat(QImage::Format_RGB32);
    if (drawn.isNull()) return drawn;
    // The reader sets a ratio from an "@2x" in the name; here it is worked in pixels.
    drawn.setDevicePixelRatio(1.0);
    const int drawnSide = kCellPixels * scale;
    const int side = std::max(1, static_cast<int>(std::lround(kCellPixels * ratio)));
    if (side == drawnSide) {
        drawn.setDevicePixelRatio(scale);
        return drawn;
    }
    // A drawing smaller than the screen wants is first enlarged pixel for pixel past the size,
    // so that smoothing it down blurs no more than a pixel's edge.
    const int enlarge = (side + drawnSide - 1) / drawnSide;
    // Each sprite on its own, so that no sprite's edge takes colour from its neighbour.
    QImage made(side * kSpritesPerSheet, side, QImage::Format_RGB32);
    {
        QPainter painter(&made);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int s = 0; s < kSpritesPerSheet; ++s) {
            QImage sprite = drawn.copy(s * drawnSide, 0, drawnSide, drawnSide);
            if (enlarge > 1) {
                sprite = sprite.scaled(drawnSide * enlarge, drawnSide * enlarge,
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
            }
            painter.drawImage(
                s * side, 0,
                sprite.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    made.setDevicePixelRatio(static_cast<double>(side) / kCellPixels);
    return made;
}

std::array<QImage, kTileSets> LoadTileSheets() {
    std::array<QImage, kTileSets> sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t);
    return sheets;
}

QIcon LoadWindowIcon() {
    QIcon icon;
    for (const IconResource& picture : kWindowIconResources) {
        QImage image = ReadPng(picture.Path);
        image.setDevicePixelRatio(picture.Scale);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace tessaly
