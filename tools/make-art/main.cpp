// make-art: draws every picture of art/ from code.
//   make-art OUTDIR                  writes the tile sheets and the icons into OUTDIR
//   make-art --contact-sheet FILE    writes the five sheets stacked, enlarged 4x, for a look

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

std::vector<QImage> DrawSheets() {
    return {makeart::DrawCreamSheet(), makeart::DrawMetalSheet(), makeart::DrawGraniteSheet(),
            makeart::DrawMarbleSheet(), makeart::DrawBambooSheet()};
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
    const std::vector<QImage> sheets = DrawSheets();
    for (size_t t = 0; t < sheets.size(); ++t)
        ok &= Save(makeart::ToIndexed(sheets[t]), dir.filePath(QString("sheet%1.png").arg(t)));
    for (int size : {16, 32})
        ok &= Save(makeart::ToIndexed(makeart::DrawSmallIcon(size)),
                   dir.filePath(QString("icon%1.png").arg(size)));
    for (int size : {48, 64, 128, 256})
        ok &= Save(makeart::DrawLargeIcon(size), dir.filePath(QString("icon%1.png").arg(size)));
    return ok ? 0 : 1;
}

int WriteContactSheet(const QString& file) {
    constexpr int kScale = 4;
    const std::vector<QImage> sheets = DrawSheets();
    QImage stack(sheets[0].width(), makeart::kCell * int(sheets.size()), QImage::Format_RGB32);
    {
        QPainter p(&stack);
        for (size_t t = 0; t < sheets.size(); ++t)
            p.drawImage(0, int(t) * makeart::kCell, sheets[t]);
    }
    const QImage big =
        stack.scaled(stack.size() * kScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return Save(big, file) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: make-art OUTDIR\n       make-art --contact-sheet FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display; the brush font is found through the font database.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--contact-sheet") != 0) return WriteAll(argv[1]);
    if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0)
        return WriteContactSheet(argv[2]);
    return Usage();
}
