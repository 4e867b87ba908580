// make-art: draws every picture of art/ from code.
//   make-art OUTDIR                          writes the tile sheets and the icons into OUTDIR
//   make-art --contact-sheet FILE [SCALE]    writes the five sheets drawn at SCALE (1, 2 or 3)
//                                            stacked and enlarged pixel for pixel, for a look

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "tools/make-art/canvas.h"
#include "tools/make-art/sheets.h"

namespace {

std::vector<QImage> DrawSheets(int scale) {
    return {makeart::DrawCreamSheet(scale), makeart::DrawMetalSheet(scale),
            makeart::DrawGraniteSheet(scale), makeart::DrawMarbleSheet(scale),
            makeart::DrawBambooSheet(scale)};
}

// A picture drawn at 2x or 3x carries the scale in its name: "sheet0@2x.png".
QString Named(const QString& stem, int scale) {
    return scale == 1 ? stem + ".png" : QString("%1@%2x.png").arg(stem).arg(scale);
}

bool Save(const QImage& img, const QString& path) {
    if (img.save(path, "PNG")) return true;
    std::fprintf(stderr, "make-art: cannot write %s\n", qPrintable(path));
    return false;
}

int WriteAll(const QString& out_dir) {
    const QDir dir(out_dir);
    if (!dir.exists()) {
        std::fprintf(stderr, "make-art: no folder %s\n", qPrintable(out_dir));
        return 1;
    }
    bool ok = true;
    for (int scale : makeart::kScales) {
        const std::vector<QImage> sheets = DrawSheets(scale);
        for (size_t t = 0; t < sheets.size(); ++t) {
            ok &= Save(makeart::ToIndexed(sheets[t]),
                       dir.filePath(Named(QString("sheet%1").arg(t), scale)));
        }
        for (int size : {16, 32}) {
            ok &= Save(makeart::ToIndexed(makeart::DrawSmallIcon(size, scale)),
                       dir.filePath(Named(QString("icon%1").arg(size), scale)));
        }
    }
    // The desktop's icons, drawn smoothly at each size; the doubled ones serve its 2x folders.
    for (int size : {48, 64, 96, 128, 256, 512})
        ok &= Save(makeart::DrawLargeIcon(size), dir.filePath(QString("icon%1.png").arg(size)));
    return ok ? 0 : 1;
}

int WriteContactSheet(const QString& file, int scale) {
    // Enlarged so that every sprite is at least 128 pixels across.
    const int enlarge = (128 + makeart::kCell * scale - 1) / (makeart::kCell * scale);
    const std::vector<QImage> sheets = DrawSheets(scale);
    const int side = makeart::kCell * scale;
    QImage stack(sheets[0].width(), side * int(sheets.size()), QImage::Format_RGB32);
    {
        QPainter p(&stack);
        for (size_t t = 0; t < sheets.size(); ++t)
            p.drawImage(0, int(t) * side, sheets[t]);
    }
    const QImage big =
        stack.scaled(stack.size() * enlarge, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return Save(big, file) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: make-art OUTDIR\n       make-art --contact-sheet FILE [1|2|3]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display; the brush font is found through the font database.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--contact-sheet") != 0) return WriteAll(argv[1]);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--contact-sheet") == 0) {
        int scale = 1;
        if (argc == 4) {
            const char* s = argv[3];
            if (std::strlen(s) != 1 || s[0] < '1' || s[0] > '3') return Usage();
            scale = s[0] - '0';
        }
        return WriteContactSheet(argv[2], scale);
    }
    return Usage();
}
