#include "platform/tile_sheets.h"

#include "art/art.h"

namespace tessaly {

std::array<QImage, 5> LoadTileSheets() {
    std::array<QImage, 5> sheets;
    for (size_t t = 0; t < sheets.size(); ++t) {
        // Stored as palette images; drawing from RGB32 avoids a conversion on every sprite.
        sheets[t] = QImage(kSheetResources[t]).convertToFormat(QImage::Format_RGB32);
    }
    return sheets;
}

QIcon LoadWindowIcon() {
    QIcon icon;
    icon.addFile(kIcon16Resource, QSize(16, 16));
    icon.addFile(kIcon32Resource, QSize(32, 32));
    return icon;
}

}  // namespace tessaly
