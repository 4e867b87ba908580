#include "platform/qt/tile_sheets.h"

#include <QImageReader>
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

}  // namespace

QImage LoadTileSheet(int theme, double devicePixelRatio) {
    if (theme < 0 || theme >= kTileSets) return {};
    // Stored as palette images; drawing from RGB32 avoids a conversion on every sprite.
    QImage sheet = ReadPng(kSheetResources[theme]).convertToFormat(QImage::Format_RGB32);
    const double sprite = kCellPixels * devicePixelRatio;
    if (!(devicePixelRatio > 1.0 && devicePixelRatio <= 16.0) || sprite != std::floor(sprite)) {
        return sheet;
    }
    QImage enlarged =
        sheet.scaled(sheet.width() * static_cast<int>(sprite) / kCellPixels,
                     static_cast<int>(sprite), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    enlarged.setDevicePixelRatio(devicePixelRatio);
    return enlarged;
}

std::array<QImage, kTileSets> LoadTileSheets() {
    std::array<QImage, kTileSets> sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t);
    return sheets;
}

QIcon LoadWindowIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ReadPng(kIcon16Resource)));
    icon.addPixmap(QPixmap::fromImage(ReadPng(kIcon32Resource)));
    return icon;
}

}  // namespace tessaly
