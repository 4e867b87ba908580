#include "platform/qt/block_map.h"

#include <algorithm>

namespace tessaly {

void BlockMap::Forget(const QRect& area) {
    const int x0 = std::max(area.left(), 0) / kCellPixels;
    const int y0 = std::max(area.top(), 0) / kCellPixels;
    const int x1 = std::min(area.right(), kBoardPixels - 1);
    const int y1 = std::min(area.bottom(), kBoardPixels - 1);
    if (x1 < 0 || y1 < 0 || area.isEmpty()) return;
    for (int by = y0; by <= y1 / kCellPixels; ++by) {
        for (int bx = x0; bx <= x1 / kCellPixels; ++bx)
            held_[static_cast<size_t>(by * kBoardCells + bx)] = kNone;
    }
}

bool BlockMap::NoteSheet(int sheet, qint64 key) {
    qint64& known = sheetKeys_[static_cast<size_t>(sheet)];
    const bool first = known == 0;
    known = key;
    if (first) return true;
    Clear();
    return false;
}

}  // namespace tessaly
