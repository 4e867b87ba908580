#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Every picture make-art draws: the sheets and the window icon at 1x, 2x and 3x, and the
// desktop's icons.
QStringList ArtFiles() {
    QStringList files;
    for (const char* suffix : {"", "@2x", "@3x"}) {
        for (const char* stem :
             {"sheet0", "sheet1", "sheet2", "sheet3", "sheet4", "icon16", "icon32"})
            files << QString("%1%2.png").arg(stem, suffix);
    }
    for (int size : {48, 64, 96, 128, 256, 512})
        files << QString("icon%1.png").arg(size);
    return files;
}

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs make-art into a fresh folder; returns its exit code.
int RunMakeArt(const QString& out_dir) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(TESSALY_MAKE_ART, {out_dir});
    if (!p.waitForFinished(120000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The committed pictures are exactly what make-art draws, and it draws the same bytes every run.
TEST(MakeArt, RedrawsTheCommittedArtByteForByte) {
    {
        int argc = 1;
        char name[] = "art_tests";
        char* argv[] = {name, nullptr};
        const QGuiApplication app(argc, argv);
        if (!QFontDatabase::families().contains("KouzanBrushFont"))
            GTEST_SKIP() << "the art-generation font (fonts-kouzan-mouhitsu) is not installed";
    }
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    ASSERT_EQ(RunMakeArt(first.path()), 0);
    ASSERT_EQ(RunMakeArt(second.path()), 0);
    for (const QString& file : ArtFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray a = Contents(QDir(first.path()).filePath(file));
        ASSERT_FALSE(a.isEmpty()) << "not written";
        EXPECT_EQ(a, Contents(QDir(second.path()).filePath(file))) << "differs between runs";
        EXPECT_EQ(a, Contents(QDir(TESSALY_ART_DIR).filePath(file)))
            << "the committed file is stale: build regenerate-art";
    }
}

TEST(MakeArt, RefusesAMissingFolderAndBadArguments) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_NE(RunMakeArt(QDir(dir.path()).filePath("no-such-folder")), 0);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(TESSALY_MAKE_ART, {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    // And a contact sheet of a scale that is not drawn.
    p.start(TESSALY_MAKE_ART, {"--contact-sheet", QDir(dir.path()).filePath("sheet.png"), "4"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
}

}  // namespace
