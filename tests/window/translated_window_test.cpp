// The window in the player's language, run once in each locale the test command names
// (TESSALY_TEST_LOCALE, with the build's catalogues): the help, a tooltip, the Solve question and
// the save-failure box with Qt's own buttons in that language, the access keys on their letters,
// every caption and banner drawn whole inside its box; and, in a right-to-left locale, the
// settings row mirrored while the board, its hit-testing and its keys stay as they are.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWindow>
#include <string>
#include <vector>

#include "game/cell_names.h"
#include "game/puzzle.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "platform/random.h"
#include "platform/translation.h"
#include "tests/support/window_fixture.h"
#include "view/board_painting.h"
#include "view/draw_state.h"
#include "window/help_window.h"
#include "window/save_failure_dialog.h"

namespace tessaly {
namespace {

// What each language shows, as its translation and Qt's have it.
struct Words {
    const char* Language;
    const char16_t* Heading;  // the help's first
    const char16_t* StartTip;
    const char16_t* BoardName;
    const char16_t* Question;
    const char16_t* Yes;
    const char16_t* No;
    const char16_t* NotSaved;
    const char16_t* Advice;  // how the box's advice names Qt's Retry and Discard
    const char16_t* Retry;
    const char16_t* Discard;
    const char16_t* Captions[6];  // Type, Number, Width, Height, START, END
    const char16_t* About;        // the menu's last item
};
constexpr Words kLanguages[] = {
    {"de",
     u"So wird gespielt",
     u"START (Eingabetaste, Alt+S): teilt ein neues Puzzle aus. F1: Hilfe",
     u"Brett",
     u"Das Puzzle lösen?",
     u"&Ja",
     u"&Nein",
     u"Das Spiel konnte nicht gespeichert werden.",
     u"Wählen Sie „Wiederholen“, sobald der Ordner es wieder aufnehmen kann, oder „Verwerfen“",
     u"Wiederholen",
     u"Verwerfen",
     {u"&Typ", u"Zahle&n", u"Breite(&W)", u"&Höhe", u"&START", u"&ENDE"},
     u"Über Tessaly"},
    {"es",
     u"Cómo se juega",
     u"JUGAR (Intro, Alt+S): reparte un puzle nuevo. F1: ayuda",
     u"Tablero",
     u"¿Resolver el puzle?",
     u"&Sí",
     u"&No",
     u"No se pudo guardar la partida.",
     u"Pulse «Reintentar» cuando la carpeta vuelva a admitirla, o «Descartar»",
     u"Reintentar",
     u"Descartar",
     {u"&Tipo", u"&Números", u"Ancho(&W)", u"Alto(&H)", u"JUGAR(&S)", u"SALIR(&E)"},
     u"Acerca de Tessaly"},
    {"ja",
     u"遊び方",
     u"開始 (Enter、Alt+S)：新しいパズルを配ります。F1：ヘルプ",
     u"盤",
     u"パズルを自動で解きますか？",
     u"はい(&Y)",
     u"いいえ(&N)",
     u"ゲームを保存できませんでした。",
     u"フォルダーに再び保存できるようになったら「再試行」を、このゲームを保存せずに閉じるには「変更"
     u"を破棄」",
     u"再試行",
     u"変更を破棄",
     {u"種類(&T)", u"数字(&N)", u"幅(&W)", u"高さ(&H)", u"開始(&S)", u"終了(&E)"},
     u"Tessaly について"},
    // French sets a no-break space (\u00a0) before : and ? and inside « ».
    {"fr",
     u"Comment jouer",
     u"JOUER (Entrée, Alt+S)\u00a0: distribue une nouvelle grille. F1\u00a0: aide",
     u"Plateau",
     u"Résoudre la grille\u00a0?",
     u"&Oui",
     u"&Non",
     u"La partie n'a pas pu être enregistrée.",
     u"Choisissez «\u00a0Réessayer\u00a0» dès que le dossier peut de nouveau l'accueillir, ou "
     u"«\u00a0Ne pas tenir compte\u00a0»",
     u"Réessayer",
     u"Ne pas tenir compte",
     {u"&Type", u"&Nombres", u"Largeur(&W)", u"&Hauteur", u"JOUER(&S)", u"QUITT&ER"},
     u"À propos de Tessaly"},
    {"pt_BR",
     u"Como jogar",
     u"INICIAR (Enter, Alt+S): distribui um novo quebra-cabeça. F1: ajuda",
     u"Tabuleiro",
     u"Resolver o quebra-cabeça?",
     u"&Sim",
     u"&Não",
     u"Não foi possível salvar o jogo.",
     u"Escolha “Repetir” quando a pasta puder recebê-lo de novo, ou “Descartar”",
     u"Repetir",
     u"Descartar",
     {u"&Tipo", u"&Números", u"Largura(&W)", u"Altura(&H)", u"INICIAR(&S)", u"SAIR(&E)"},
     u"Sobre o Tessaly"},
};

QString Q(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The words of the language the catalogue speaks; a failure when it speaks none of them.
const Words* Spoken() {
    const std::string language = CatalogueLanguage();
    for (const Words& words : kLanguages) {
        if (language == words.Language) return &words;
    }
    ADD_FAILURE() << "the catalogue speaks '" << language << "', which this test does not know";
    return nullptr;
}

constexpr const char* kCaptioned[] = {"tileSetLabel", "numbersLabel", "widthLabel",
                                      "heightLabel",  "startButton",  "endButton"};

class Translated : public test::StartedWindow {};

TEST_F(Translated, TheHelpsFirstHeadingTheTooltipsAndTheCaptions) {
    const Words* words = Spoken();
    ASSERT_NE(words, nullptr);
    HelpWindow help(&window);
    QString heading;
    for (QTextBlock block = help.Text()->document()->begin(); block.isValid();
         block = block.next()) {
        if (block.blockFormat().headingLevel() == 3) {
            heading = block.text();
            break;
        }
    }
    EXPECT_EQ(heading, Q(words->Heading));
    EXPECT_EQ(test::Find(window, "startButton")->toolTip(), Q(words->StartTip));
    EXPECT_EQ(test::Find(window, "boardView")->accessibleName(), Q(words->BoardName));
    for (size_t i = 0; i < std::size(kCaptioned); ++i) {
        const QWidget* control = test::Find(window, kCaptioned[i]);
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        EXPECT_EQ(label ? label->text() : button->text(), Q(words->Captions[i])) << kCaptioned[i];
    }
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("aboutAction"))->text(), Q(words->About));
}

// The keys of the settings row stay those of the English captions.
TEST_F(Translated, TheAccessKeysStayOnTheirLetters) {
    const struct {
        Qt::Key key;
        const char* focused;
    } keys[] = {{Qt::Key_T, "tileSetList"},
                {Qt::Key_N, "numbersList"},
                {Qt::Key_W, "widthList"},
                {Qt::Key_H, "heightList"}};
    for (const auto& k : keys) {
        QTest::keyClick(window.focusWidget(), k.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), test::Find(window, k.focused)) << k.focused;
    }
    // A button's access key clicks it as a click is shown, a moment later.
    const BoardState before = window.CurrentPlay().Board();
    QTest::keyClick(window.focusWidget(), Qt::Key_S, Qt::AltModifier);  // START deals anew
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.CurrentPlay().Board().Num != before.Num; }));
    QTest::keyClick(window.focusWidget(), Qt::Key_E, Qt::AltModifier);  // END closes
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
}

TEST_F(Translated, TheSolveQuestionAsksWithQtsYesAndNo) {
    const Words* words = Spoken();
    ASSERT_NE(words, nullptr);
    QTest::keyClick(window.focusWidget(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    auto* question = window.findChild<QMessageBox*>(QStringLiteral("solveQuestion"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), Q(words->Question));
    EXPECT_EQ(question->button(QMessageBox::Yes)->text(), Q(words->Yes));
    EXPECT_EQ(question->button(QMessageBox::No)->text(), Q(words->No));
    question->button(QMessageBox::No)->click();
}

TEST_F(Translated, TheSaveFailureBoxNamesQtsOwnButtons) {
    const Words* words = Spoken();
    ASSERT_NE(words, nullptr);
    QMessageBox* box =
        AskAboutFailedSave(&window, "/nowhere/Tessaly.dat: x", [](QMessageBox*, bool) {});
    EXPECT_EQ(box->text(), Q(words->NotSaved));
    EXPECT_TRUE(box->informativeText().contains(Q(words->Advice)))
        << box->informativeText().toStdString();
    EXPECT_EQ(box->button(QMessageBox::Retry)->text(), Q(words->Retry));
    EXPECT_EQ(box->button(QMessageBox::Discard)->text(), Q(words->Discard));
    box->button(QMessageBox::Discard)->click();
}

// The dark pixels of a control as drawn, inside a button's frame: its caption's, whose number a
// clipped caption lacks.
int DarkPixels(QWidget* control) {
    QRect inside = control->rect();
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    const QImage image = control->grab(inside).toImage().convertToFormat(QImage::Format_ARGB32);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            dark += qAlpha(pixel) > 128 && qGray(pixel) < 96 ? 1 : 0;
        }
    }
    return dark;
}

// Each caption of the settings row is drawn whole in its box: drawn wider by an even number of
// pixels (a button's centred caption moves by whole pixels), it shows no more of itself.
TEST_F(Translated, EveryCaptionIsDrawnWholeInItsBox) {
    for (const char* name : kCaptioned) {
        QWidget* control = test::Find(window, name);
        const QSize size = control->size();
        const int shown = DarkPixels(control);
        control->resize(size.width() + 136, size.height());
        const int whole = DarkPixels(control);
        control->resize(size);
        EXPECT_GT(shown, 0) << name;
        EXPECT_EQ(shown, whole) << name << " at " << size.width() << " px, ratio "
                                << control->devicePixelRatioF();
    }
    // And no caption's box reaches into the next one's, nor out of the row.
    const QWidget* row = test::Find(window, "settingsRow");
    for (const char* a : kCaptioned) {
        const QRect box = test::Find(window, a)->geometry();
        EXPECT_TRUE(row->rect().contains(box)) << a;
        for (const char* b : kCaptioned) {
            if (a == b) continue;
            EXPECT_FALSE(box.intersects(test::Find(window, b)->geometry())) << a << " " << b;
        }
    }
}

// Every banner, in every tile set's font and at every play area's place, lies inside its box:
// what it changes of the solved board's picture is there and nowhere else.
TEST(TranslatedBanner, LiesInsideItsBoxInEveryTileSetAndPlace) {
    const Words* words = Spoken();
    ASSERT_NE(words, nullptr);
    const double ratio = qApp->primaryScreen()->devicePixelRatio();
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, ratio);
    Random random(5);
    for (int16_t width = 0; width < 7; ++width) {
        for (int16_t height : {int16_t{0}, int16_t{6}}) {
            BoardState board;
            NewGame(board, {0, 13, width, height}, random);
            for (int16_t theme = 0; theme < kTileSets; ++theme) {
                board.Theme = theme;
                for (Rating rating : {Rating::Perfect, Rating::Cleared}) {
                    SCOPED_TRACE(testing::Message()
                                 << "width " << width + 2 << " height " << height + 2 << " set "
                                 << theme << " " << RatingText(rating));
                    board.Result = Rating::None;
                    QtSurface plain(sheets, ratio, QtSurface::TextCache::Off);
                    PaintBoard(board, plain);
                    board.Result = rating;
                    QtSurface solved(sheets, ratio, QtSurface::TextCache::Off);
                    PaintBoard(board, solved);
                    const TextBox box = BannerBox(BannerOf(board));
                    const QRect inside(QPointF(box.Left * ratio, box.Top * ratio).toPoint(),
                                       QSizeF(box.Width * ratio, box.Height * ratio).toSize());
                    const QImage& a = plain.Image();
                    const QImage& b = solved.Image();
                    int changed = 0, outside = 0;
                    for (int y = 0; y < a.height(); ++y) {
                        for (int x = 0; x < a.width(); ++x) {
                            if (a.pixel(x, y) == b.pixel(x, y)) continue;
                            ++changed;
                            if (!inside.contains(x, y)) ++outside;
                        }
                    }
                    EXPECT_GT(changed, 0);
                    EXPECT_EQ(outside, 0);
                }
            }
        }
    }
}

// Right to left, as in an Arabic locale: the settings row mirrored, and the board as it is in
// English: its place, its picture, where a drag lands and where the arrow keys go.
class RightToLeft : public test::StartedWindow {};

TEST_F(RightToLeft, MirrorsTheSettingsRowAndNeverTheBoard) {
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    const QWidget* row = test::Find(window, "settingsRow");
    // The first list stands at the row's right edge, as the last button at its left.
    EXPECT_EQ(test::Find(window, "tileSetList")->geometry(),
              QRect(row->width() - 8 - 41, 24, 41, 20));
    EXPECT_EQ(test::Find(window, "endButton")->geometry(),
              QRect(row->width() - 280 - 65, 8, 65, 37));

    QWidget* board = test::Find(window, "boardView");
    EXPECT_EQ(QRect(board->mapTo(&window, QPoint(0, 0)), board->size()),
              QRect(0, 48, BoardView::kSide, BoardView::kSide));
    const BoardState& s = window.CurrentPlay().Board();
    const QPoint inset = board->mapTo(&window, board->contentsRect().topLeft());
    // The picture: a tile's sprite where the board has it.
    int from = 0;
    while (
        !(s.Kind(from % 14, from / 14) == CellKind::Tile && s.IsOutsideArea(from % 14, from / 14)))
        ++from;
    const int fx = from % 14, fy = from / 14;
    const QImage shown =
        window.grab(QRect(inset + QPoint(fx * 32, fy * 32), QSize(32, 32))).toImage();
    const QImage sprite =
        LoadTileSheet(s.Theme, shown.devicePixelRatio())
            .copy(QRect(QPoint(s.Num(fx, fy), 0) * 32 * shown.devicePixelRatio(), shown.size()));
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              sprite.convertToFormat(QImage::Format_RGB32));

    // A drag through the window, from that tile to the play area's first cell.
    const int tile = s.Num(fx, fy);
    QWindow* handle = window.windowHandle();
    const QPoint start = inset + QPoint(fx * 32 + 16, fy * 32 + 16);
    const QPoint end = inset + QPoint(s.AreaX1 * 32 + 16, s.AreaY1 * 32 + 16);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, end);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    EXPECT_EQ(s.Kind(s.AreaX1, s.AreaY1), CellKind::Tile);
    EXPECT_EQ(s.Num(s.AreaX1, s.AreaY1), tile);
    EXPECT_EQ(s.Kind(fx, fy), CellKind::Floor);

    // The keys: the cursor starts on the play area's top-left cell, Right goes right.
    board->setFocus();
    QTest::keyClick(board, Qt::Key_Down);
    const Cell first = window.CurrentPlay().Cursor().At();
    QTest::keyClick(board, Qt::Key_Right);
    EXPECT_EQ(window.CurrentPlay().Cursor().At().X, first.X + 1);
    EXPECT_EQ(window.CurrentPlay().Cursor().At().Y, first.Y);
    QTest::keyClick(board, Qt::Key_Left);
    QTest::keyClick(board, Qt::Key_Left);
    EXPECT_EQ(window.CurrentPlay().Cursor().At().X, first.X - 1);
    QTest::keyClick(board, Qt::Key_End);
    EXPECT_GT(window.CurrentPlay().Cursor().At().X, first.X);
}

}  // namespace
}  // namespace tessaly
