#include "window/help_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>

#include "platform/qt/fonts.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/text.h"
#include "platform/qt/tile_sheets.h"
#include "platform/translation.h"
#include "view/board_painting.h"
#include "view/themes.h"
#include "window/key_actions.h"
#include "window/version.h"

namespace tessaly {

namespace {

constexpr const char* kSetNames[kTileSets] = {"cream", "metal", "granite", "marble", "bamboo"};

// Set D's numerals and their readings; the first four are the formal forms used on documents.
constexpr const char16_t* kNumerals[10][2] = {
    {u"零", u"rei"}, {u"壱", u"ichi"}, {u"弐", u"ni"},   {u"参", u"san"},   {u"四", u"yon"},
    {u"五", u"go"},  {u"六", u"roku"}, {u"七", u"nana"}, {u"八", u"hachi"}, {u"九", u"kyū"},
};

// What set E's tiles show in place of figures.
QString BambooCount(int n) {
    if (n == 0) return QStringLiteral("blank");
    if (n == 1) return QStringLiteral("bird");
    return QStringLiteral("%1 sticks").arg(n);
}

const QUrl kPictureUrl(QStringLiteral("tessaly-help:picture"));

// A corner of a game in progress, drawn by the board's own painting: a 2 x 2 play area with its
// clues and tallies (red below zero, black at zero, blue above) and one tile still outside.
QImage GamePicture(const TileSheetImages& sheets, double ratio) {
    QtSurface surface(sheets, ratio);
    // Row by row: "." floor, "+" a corner, "o" an empty play-area cell, "t" and a digit a tile,
    // a number a clue (top row, left column) or a tally. The answer is 1 2 / 3 1: the left
    // column is done, a 2 stands where a 1 belongs, and the last 1 waits outside.
    const char* const grid[4][6] = {
        {".", "+", "-4", "-3", "+", "."},
        {".", "-3", "t1", "o", "-2", "t1"},
        {".", "-4", "t3", "t2", "1", "."},
        {".", "+", "0", "-1", "+", "."},
    };
    BoardState board;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const std::string cell = grid[y][x];
            const bool clue = y == 0 || x == 1;
            board.Kind(x, y) = cell == "."      ? CellKind::Floor
                               : cell == "+"    ? CellKind::Corner
                               : cell == "o"    ? CellKind::Hole
                               : cell[0] == 't' ? CellKind::Tile
                               : clue           ? CellKind::Clue
                                                : CellKind::Tally;
            board.Num(x, y) = static_cast<int16_t>(cell[0] == 't' ? cell[1] - '0'
                                                   : (cell == "." || cell == "+" || cell == "o")
                                                       ? 0
                                                       : std::stoi(cell));
            DrawCell(board, surface, x, y);
        }
    }
    const int side = static_cast<int>(32 * ratio);
    QImage picture = surface.Image().copy(0, 0, 6 * side, 4 * side);
    picture.setDevicePixelRatio(surface.Image().devicePixelRatio());
    return picture;
}

QString Sprite(int theme, int sprite) {
    return QStringLiteral("<img src=\"%1\" width=\"32\" height=\"32\">")
        .arg(HelpWindow::SpriteName(theme, sprite));
}

QString LegendTable() {
    QString html = QStringLiteral("<table cellspacing=\"2\" cellpadding=\"0\"><tr><td></td>");
    for (int d = 0; d <= 9; ++d)
        html += QStringLiteral("<th>%1</th>").arg(d);
    html += QStringLiteral("<th>&nbsp;floor&nbsp;</th><th>&nbsp;empty&nbsp;</th></tr>");
    for (int t = 0; t < kTileSets; ++t) {
        html += QStringLiteral("<tr><th align=\"left\" valign=\"middle\">%1&nbsp;%2&nbsp;</th>")
                    .arg(QChar(u'A' + t))
                    .arg(QString::fromLatin1(kSetNames[t]));
        for (int s = 0; s <= 9; ++s)
            html += QStringLiteral("<td>%1</td>").arg(Sprite(t, s));
        html += QStringLiteral("<td align=\"center\">%1</td><td align=\"center\">%2</td></tr>")
                    .arg(Sprite(t, kFloorSprite), Sprite(t, kHoleSprite));
        if (t == 3) {
            html += QStringLiteral("<tr><td></td>");
            for (const auto& [numeral, reading] : kNumerals) {
                html += QStringLiteral("<td align=\"center\">%1<br><small>%2</small></td>")
                            .arg(QString::fromUtf16(numeral), QString::fromUtf16(reading));
            }
            html += QStringLiteral("</tr>");
        }
        if (t == 4) {
            html += QStringLiteral("<tr><td></td>");
            for (int n = 0; n <= 9; ++n) {
                html += QStringLiteral("<td align=\"center\"><small>%1</small></td>")
                            .arg(BambooCount(n).replace(u' ', QStringLiteral("<br>")));
            }
            html += QStringLiteral("</tr>");
        }
    }
    return html + QStringLiteral("</table>");
}

QString FontTable() {
    QString html = QStringLiteral(
        "<table cellspacing=\"0\" cellpadding=\"2\"><tr><th align=\"left\">Font</th>"
        "<th align=\"left\">for</th><th align=\"left\">drawn with</th>"
        "<th align=\"left\">Debian package</th></tr>");
    for (const FontStandIn& font : FontStandIns()) {
        const QString name = QString::fromUtf16(font.Name);
        const std::optional<QString> family = InstalledFamilyFor(name);
        const QString drawnWith = family ? *family : QStringLiteral("(not installed)");
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(name, QString::fromUtf8(font.Use), drawnWith,
                         QString::fromLatin1(font.Package));
    }
    return html + QStringLiteral("</table>");
}

QString Licence() {
    QFile file(QStringLiteral(":/papers/LICENSE"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Page() {
    QString page = QString::fromUtf8(R"html(
<h2>Tessaly</h2>
<h3>How to play</h3>
<p><img src="tessaly-help:picture" alt="A game in progress: a play area of 2 by 2 with
its clues and tallies, one tile still outside."></p>
<p>Drag the numbered tiles from around the board into the play area until every row and every
column adds up to its clue. The clue stands left of each row and above each column: it is the
<b>negated sum</b> the line must reach (a clue of &minus;7 asks for tiles adding up to 7). The
tally stands right of each row and below each column: the clue plus the tiles now in that line,
<font color="#ff0000">red below zero</font>, black at zero, <font color="#0000ff">blue
above</font>. In the picture the left column is right (its tally reads 0), the lower row holds
one too many, and the tile on the right is still to be placed.</p>
<p>When every tally reads zero the puzzle is solved: tiles left outside vanish, empty cells of
the play area receive 0 tiles, and a banner says how:</p>
<ul>
<li><b>Perfect!!</b> &mdash; every tile stands exactly where it was dealt.</li>
<li><b>CLEAR!!</b> &mdash; another arrangement with the same sums was found: solved just as
well.</li>
</ul>
<p>Double-click a solved board for the next puzzle. The settings row chooses the tile set
(<b>Type</b>, A to E), the range of numbers (<b>Number</b>, 0-3 to 1-9) and the size of the play
area (<b>Width</b> and <b>Height</b>, 2 to 8). A choice in Number, Width or Height deals a new
puzzle at once; a choice in Type changes only the pictures. The game in progress is saved
whenever the game ends and comes back at the next start.</p>

<h3>Mouse</h3>
<table cellspacing="0" cellpadding="3">
<tr><td valign="top"><b>Press on a tile</b></td><td>lifts it; it follows the pointer, with or
without a button held.</td></tr>
<tr><td valign="top"><b>Release</b></td><td>puts the tile into the cell under its centre when
that cell is free (an empty floor cell or an empty cell of the play area). Over an occupied
cell the tile <b>stays held</b> and keeps following the pointer: move it to a free cell and
click.</td></tr>
<tr><td valign="top"><b>Double click</b></td><td>on a solved board: the next puzzle.</td></tr>
<tr><td valign="top"><b>Wheel</b></td><td>changes a settings list only while that list has the
keyboard focus.</td></tr>
</table>

<h3>Keyboard</h3>
<p>On the board, while it has the focus:</p>
)html");
    page += KeysTable(KeyPlace::Board);
    page += QString::fromUtf8(R"html(
<p>A mouse press on the board hides the cursor until the next key. Anywhere in the window:</p>
)html");
    page += KeysTable(KeyPlace::Window);
    page += QString::fromUtf8(R"html(
<p>A hint or a solve is one step, which Ctrl+Z takes back. A hint puts the cursor on the tile it
moved, where a screen reader reads it.</p>
<p>In this window, Escape or Close closes the help; the game waits as it was.</p>

<h3>Playing with a screen reader</h3>
<p>The game is played by ear with Orca. The board is a table of 14 by 14 cells; the cursor's
cell has the focus and is spoken with its place: "tile 7, row 3, column 2" in the play area,
"clue -12, row 1" or "tally -4, column 2" beside it, "floor" outside. The rows and columns are
counted in the play area from its top-left cell. Each cell's description tells how its row and
column stand ("row 3: 4 to go, column 2 adds up"). Every move is said once, as a notification:
the lift ("holding tile 7"), a drop that is refused ("tile 7 stays held: clue -12"), the drop
and the lines it changed ("tile 7 on row 3, column 2, row 3 adds up, column 2: 4 to go"), a
tile put back, a new puzzle ("new puzzle, 3 by 3, numbers 1-9"), undo and redo ("undone:
..."), the tile set, a hint ("hint: tile 1 on row 1, column 1"), Solve ("solved,
Perfect!!") and the result ("Perfect!!", "CLEAR!!"). The lists say their value
("Width, 4"). This help is a text: read it with the arrow keys.</p>
)html");
    const char* orca =
        // TRANSLATORS: the keys by the names on your keyboard; "Where Am I" is Orca's command.
        _("Orca reads one cell of the board per key; Orca+F11 (Insert+F11) makes it read the "
          "board's whole row when the cursor goes up or down, and again the cell alone. Orca's "
          "own keys stay Orca's: while a screen reader runs, keypad Enter is its Where Am I and "
          "never START (Enter is START). A key held with Orca's modifier (Insert, or Caps Lock "
          "in the laptop layout) reaches the game when Orca does not take it: Insert+Up moves "
          "the cursor as Up does.");
    page += QStringLiteral("<p>%1</p>").arg(ToQString(orca).toHtmlEscaped());
    page += QString::fromUtf8(R"html(

<h3>On a Wayland desktop</h3>
<p>With Qt's Wayland platform installed (the package qt6-wayland) the game is a window of the
Wayland desktop itself and draws at the screen's own density; without it, it runs through
XWayland. There the desktop alone places windows: the game does not come back where it was,
and the place kept in the saved game stays as it was for the next start on X.</p>

<h3>Tile sets</h3>
<p>Every set draws the numbers 0 to 9 in its own way. Set D writes them as Japanese numerals;
set E counts bamboo sticks, with a bird for 1 and a blank tile for 0. In set E empty cells of
the play area look like the floor around it.</p>
)html");
    page += LegendTable();
    page += QString::fromUtf8(R"html(
<h3>About</h3>
<p><b>Tessaly %1</b>, a number-tile puzzle. See also its manual page, <tt>man tessaly</tt>.</p>
<p>The board and the banners ask for fonts by the names below; where one is missing, the
Debian font beside it stands in. The settings row uses IPAPGothic
(fonts-ipafont-gothic) at a fixed size.</p>
)html")
                .arg(QString::fromLatin1(kVersion));
    page += FontTable();
    page += QStringLiteral("<h3>Licence</h3>");
    // Its paragraphs reflowed to the window's width.
    for (const QString& paragraph : Licence().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        page += QStringLiteral("<p>%1</p>").arg(paragraph.simplified().toHtmlEscaped());
    }
    return page;
}

}  // namespace

void HelpWindow::ShowBeside(const QWidget* game) {
    if (!placed_ && game->screen()) {
        placed_ = true;
        const QRect free = game->screen()->availableGeometry();
        const QRect beside = game->frameGeometry();
        constexpr int kGap = 8;
        // The dialog's own frame is not known before it is shown: allow for a title bar.
        const QSize outer = size() + QSize(2 * kGap, 4 * kGap);
        const int top = std::clamp(beside.top(), free.top(), free.bottom() - outer.height());
        if (beside.right() + outer.width() <= free.right()) {
            move(beside.right() + kGap, top);
        } else if (beside.left() - outer.width() >= free.left()) {
            move(beside.left() - kGap - width(), top);
        } else if (free.right() - beside.right() >= beside.left() - free.left()) {
            // No room beside it: against the screen's edge on the roomier side, over as little
            // of the board as can be.
            move(free.right() - outer.width() + kGap, top);
        } else {
            move(free.left(), top);
        }
    }
    show();
    raise();
    activateWindow();
    text_->setFocus();  // the text, not the Close button, is what the player came for
}

QString HelpWindow::SpriteName(int theme, int sprite) {
    return QStringLiteral("tessaly-help:sprite-%1-%2").arg(theme).arg(sprite);
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tessaly Help"));
    setObjectName(QStringLiteral("helpWindow"));
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helpText"));
    text_->setOpenLinks(false);
    // A caret, so that a screen reader reads the help line by line with the arrow keys.
    text_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    text_->setAccessibleName(QStringLiteral("Tessaly Help"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(600, 640);

    // Sprites made for the screen's density, like the board's.
    const double ratio = devicePixelRatioF();
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, ratio);
    QTextDocument* document = text_->document();
    for (int t = 0; t < kTileSets; ++t) {
        const QImage& sheet = sheets[static_cast<size_t>(t)];
        const int side = sheet.height();
        for (int s = 0; s < kSpritesPerSheet; ++s) {
            QImage sprite = sheet.copy(s * side, 0, side, side);
            sprite.setDevicePixelRatio(sheet.devicePixelRatio());
            document->addResource(QTextDocument::ImageResource, QUrl(SpriteName(t, s)), sprite);
        }
    }
    document->addResource(QTextDocument::ImageResource, kPictureUrl, GamePicture(sheets, ratio));
    text_->setHtml(Page());
}

}  // namespace tessaly
