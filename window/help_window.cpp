#include "window/help_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>

#include "game/cell_names.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/text.h"
#include "platform/qt/tile_sheets.h"
#include "platform/translation.h"
#include "play/narration.h"
#include "view/board_painting.h"
#include "view/themes.h"
#include "window/board_view.h"
#include "window/key_actions.h"
#include "window/version.h"

namespace tessaly {

namespace {

// TRANSLATORS: the names of the five tile sets in the help's legend, after their letters A to E.
constexpr const char* kSetNames[kTileSets] = {NC_("tile set", "cream"), NC_("tile set", "metal"),
                                              NC_("tile set", "granite"), NC_("tile set", "marble"),
                                              NC_("tile set", "bamboo")};

// Set D's numerals and their readings; the first four are the formal forms used on documents.
constexpr const char16_t* kNumerals[10] = {u"零", u"壱", u"弐", u"参", u"四",
                                           u"五", u"六", u"七", u"八", u"九"};
constexpr const char* kReadings[10] = {
    // TRANSLATORS: how the Japanese numerals of set D are read, 0 to 9, under each: in Japanese,
    // in kana; elsewhere, in the Latin letters your readers would use.
    NC_("numeral reading", "rei"),  NC_("numeral reading", "ichi"), NC_("numeral reading", "ni"),
    NC_("numeral reading", "san"),  NC_("numeral reading", "yon"),  NC_("numeral reading", "go"),
    NC_("numeral reading", "roku"), NC_("numeral reading", "nana"), NC_("numeral reading", "hachi"),
    NC_("numeral reading", "kyū")};

// What set E's tiles show in place of figures.
QString BambooCount(int n) {
    // TRANSLATORS: what set E's tile 0 shows, under it in the legend: nothing.
    if (n == 0) return ToQString(C_("bamboo tile", "blank"));
    // TRANSLATORS: what set E's tile 1 shows: a bird, in place of one stick.
    if (n == 1) return ToQString(C_("bamboo tile", "bird"));
    // TRANSLATORS: what set E's tiles 2 to 9 show, under each in the legend: %1 bamboo sticks. A
    // blank breaks the line there.
    return ToQString(Ngettext("%1 stick", "%1 sticks", n)).arg(n);
}

// A word of the window, in bold in the help's text.
QString Bold(const QString& word) {
    return QStringLiteral("<b>%1</b>").arg(word.toHtmlEscaped());
}

QString SettingsWord(const char* word) {
    return Bold(ToQString(Pgettext("settings row", word)));
}

QString Heading(const char* text) {
    return QStringLiteral("<h3>%1</h3>").arg(ToQString(text));
}

// The section on playing by ear, which the help's first line links to.
constexpr const char* kByEarAnchor = "by-ear";

// A corner of a game in progress, drawn by the board's own painting: a 2 x 2 play area with its
// clues and tallies (red below zero, black at zero, blue above) and one tile still outside.
QImage GamePicture(const TileSheetImages& sheets, double ratio) {
    // A scratch surface, used for this one picture and gone when the function returns; only the
    // top-left corner of it is kept.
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
    // Needed only for the painting: the loop fills the 6 x 4 cells that are drawn, and no puzzle
    // is dealt or checked.
    BoardState board;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const std::string cell = grid[y][x];
            // Only tells the two sorts of number apart: "-4" at x = 2, y = 0 is a clue, "-2" at x
            // = 4, y = 1 a tally.
            const bool clue = y == 0 || x == 1;
            // The marks are tested before the position, so that "+" in the top row becomes a
            // corner and not a clue.
            board.Kind(x, y) = cell == "."      ? CellKind::Floor
                               : cell == "+"    ? CellKind::Corner
                               : cell == "o"    ? CellKind::Hole
                               : cell[0] == 't' ? CellKind::Tile
                               : clue           ? CellKind::Clue
                                                : CellKind::Tally;
            // A tile has a single digit after its "t": "t3" gives 3. The marks must be sorted out
            // before std::stoi, which throws on text that holds no number.
            board.Num(x, y) = static_cast<int16_t>(cell[0] == 't' ? cell[1] - '0'
                                                   : (cell == "." || cell == "+" || cell == "o")
                                                       ? 0
                                                       : std::stoi(cell));
            DrawCell(board, surface, x, y);
        }
    }
    // QImage::copy counts in device pixels, so the cell's side is scaled first: at a ratio of 1.5
    // a cell is 48 pixels and the crop 288 x 192.
    const int side = static_cast<int>(32 * ratio);
    QImage picture = surface.Image().copy(0, 0, 6 * side, 4 * side);
    // With its ratio set, the picture is laid out in logical pixels: 288 x 192 at 1.5 takes up 192
    // x 128 on the page.
    picture.setDevicePixelRatio(surface.Image().devicePixelRatio());
    return picture;
}

// The size is fixed at 32 logical pixels, so a sprite made for a dense screen takes no more room
// and only looks sharper.
QString Sprite(int theme, int sprite) {
    return QStringLiteral("<img src=\"%1\" width=\"32\" height=\"32\">")
        .arg(HelpWindow::SpriteName(theme, sprite));
}

QString LegendTable() {
    QString html = QStringLiteral("<table cellspacing=\"2\" cellpadding=\"0\"><tr><td></td>");
    for (int d = 0; d <= 9; ++d)
        html += QStringLiteral("<th>%1</th>").arg(d);
    // TRANSLATORS: the legend's last two columns: a free cell around the play area, and a free
    // cell of the play area.
    const char* floor = C_("legend", "floor");
    const char* empty = C_("legend", "empty");
    html += QStringLiteral("<th>&nbsp;%1&nbsp;</th><th>&nbsp;%2&nbsp;</th></tr>")
                .arg(ToQString(floor), ToQString(empty));
    for (int t = 0; t < kTileSets; ++t) {
        html += QStringLiteral("<tr><th align=\"left\" valign=\"middle\">%1&nbsp;%2&nbsp;</th>")
                    .arg(QChar(u'A' + t))
                    .arg(ToQString(Pgettext("tile set", kSetNames[t])));
        for (int s = 0; s <= 9; ++s)
            html += QStringLiteral("<td>%1</td>").arg(Sprite(t, s));
        html += QStringLiteral("<td align=\"center\">%1</td><td align=\"center\">%2</td></tr>")
                    .arg(Sprite(t, kFloorSprite), Sprite(t, kHoleSprite));
        if (t == 3) {
            html += QStringLiteral("<tr><td></td>");
            for (int n = 0; n <= 9; ++n) {
                html += QStringLiteral("<td align=\"center\">%1<br><small>%2</small></td>")
                            .arg(QString::fromUtf16(kNumerals[n]),
                                 ToQString(Pgettext("numeral reading", kReadings[n])));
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
    const char* headings[] = {
        // TRANSLATORS: the headings of the help's table of fonts: the font the game asks for,
        // what it is for, the font that draws it on this machine, the Debian package holding it.
        C_("font table", "Font"),
        C_("font table", "for"),
        C_("font table", "drawn with"),
        C_("font table", "Debian package"),
    };
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr>");
    for (const char* heading : headings)
        html += QStringLiteral("<th align=\"left\">%1</th>").arg(ToQString(heading));
    html += QStringLiteral("</tr>");
    for (const FontStandIn& font : FontStandIns()) {
        const QString name = QString::fromUtf16(font.Name);
        const std::optional<QString> family = InstalledFamilyFor(name);
        // TRANSLATORS: in the help's table of fonts, where no font draws the one asked for.
        const QString drawnWith = family ? *family : ToQString(_("(not installed)"));
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(name, ToQString(Gettext(font.Use)), drawnWith,
                         QString::fromLatin1(font.Package));
    }
    return html + QStringLiteral("</table>");
}

// Reads the licence from the resources built into the program. If it cannot be opened the result
// is empty, and the page then ends with the bare heading.
QString Licence() {
    QFile file(QStringLiteral(":/papers/LICENSE"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The licence's name and its copyright line, its first two lines of text.
QString LicenceLines() {
    QStringList lines = Licence().split(u'\n', Qt::SkipEmptyParts);
    lines = lines.mid(0, 2);
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

// The help's words on the game, in the help and the about box alike.
QString AboutLine() {
    const char* about =
        // TRANSLATORS: HTML; %1 is the version, "1.0.0".
        _("<b>Tessaly %1</b>, a number-tile puzzle. See also its manual page, "
          "<tt>man tessaly</tt>.");
    return ToQString(about).arg(QString::fromLatin1(kVersion));
}

// What the help's picture shows, in words: its caption, and its name to a screen reader.
const char* PictureText() {
    const char* words =
        // TRANSLATORS: the text alternative of the help's picture, read where it is not seen.
        _("A game in progress: a play area of 2 by 2 with its clues and "
          "tallies, one tile still outside.");
    return words;
}

QString Paragraph(const QString& html) {
    return QStringLiteral("<p>%1</p>\n").arg(html);
}

// What the game says, in the player's language, quoted as the help's text quotes it: the
// examples of the help are the game's own words.
QStringList SpokenExamples() {
    const std::string tile7 = Fill(C_("cell", "tile %1"), {7});
    const std::string clue12 = Fill(C_("cell", "clue %1"), {-12});
    const std::string row3Column2 = Fill(_("row %1, column %2"), {3, 2});
    const std::string dropped = SaidTogether(
        SaidTogether(Fill(_("tile %1 on %2"), {7, row3Column2}), Fill(_("row %1 adds up"), {3})),
        Fill(Ngettext("column %1: %2 to go", "column %1: %2 to go", 4), {2, 4}));
    const std::string hinted = Fill(_("tile %1 on %2"), {1, Fill(_("row %1, column %2"), {1, 1})});
    const QString width4 = ToQString(C_("settings row", "%1, %2"))
                               .arg(ToQString(C_("settings row", "Width")), QStringLiteral("4"));
    const std::string examples[] = {
        SaidTogether(tile7, row3Column2),
        SaidTogether(clue12, Fill(_("row %1"), {1})),
        SaidTogether(Fill(C_("cell", "tally %1"), {-4}), Fill(_("column %1"), {2})),
        SaidTogether(
            Fill(C_("cell", "tile %1"), {5}),
            SaidTogether(
                Fill(Ngettext("%1 row below the play area", "%1 rows below the play area", 3), {3}),
                Fill(_("column %1"), {2}))),
        SaidTogether(Fill(Ngettext("row %1: %2 to go", "row %1: %2 to go", 4), {3, 4}),
                     Fill(_("column %1 adds up"), {2})),
        HoldingWords(7),
        Fill(_("tile %1 stays held: %2"), {7, clue12}),
        dropped,
        Fill(_("new puzzle, %1"), {Fill(_("%1 by %2, numbers %3"), {3, 3, "1-9"})}),
        Fill(_("undone: %1"), {"..."}),
        Fill(_("hint: %1"), {hinted}),
        Fill(_("solved, %1"), {RatingText(Rating::Perfect)}),
        std::string(RatingText(Rating::Perfect)),
        std::string(RatingText(Rating::Cleared)),
        width4.toStdString(),
    };
    QStringList quoted;
    for (const std::string& words : examples) {
        // TRANSLATORS: quotes around what the game says, in the help: "tile 7".
        quoted.append(ToQString(C_("help", "\"%1\"")).arg(ToQString(words).toHtmlEscaped()));
    }
    return quoted;
}

// The page, each paragraph and heading a message of the catalogue: a translation keeps its HTML
// (<b>, <font>, &minus; ...) and its placeholders, which bring in the window's own words and
// what the game says, so that the help names them as the game shows and speaks them.
QString Page() {
    const QString perfect = Bold(ToQString(RatingText(Rating::Perfect)));
    const QString clear = Bold(ToQString(RatingText(Rating::Cleared)));
    QString page = QStringLiteral("\n<h2>Tessaly</h2>\n");
    const char* byEarFirst =
        // TRANSLATORS: HTML, the help's first line; %1 is the heading of its section on playing
        // by ear, a link to it.
        _("Playing by ear with a screen reader? The section %1 comes after the keys.");
    page += Paragraph(ToQString(byEarFirst)
                          .arg(QStringLiteral("<a href=\"#%1\">%2</a>")
                                   .arg(QLatin1String(kByEarAnchor),
                                        ToQString(C_("help", "Playing with a screen reader")))));

    // TRANSLATORS: the help's first heading; the others follow it.
    page += Heading(C_("help", "How to play"));
    const char* picture = PictureText();
    // The picture stands above the text, out of it: in the text a picture is one character that
    // a screen reader reads as such. The text says what it shows, as its caption.
    page += Paragraph(QStringLiteral("<i>%1</i>").arg(ToQString(picture).toHtmlEscaped()));
    const char* rules =
        // TRANSLATORS: HTML. Use the same words for tile, row, column, clue and tally as the
        // names of the cells and what the game says.
        _("Drag the numbered tiles from around the board into the play area until every row "
          "and "
          "every column adds up to its clue. The clue stands left of each row and above each "
          "column: it is the <b>negated sum</b> the line must reach (a clue of &minus;7 asks "
          "for "
          "tiles adding up to 7). The tally stands right of each row and below each column: "
          "the "
          "clue plus the tiles now in that line, <font color=\"#ff0000\">red below "
          "zero</font>, "
          "black at zero, <font color=\"#0000ff\">blue above</font>. In the picture the left "
          "column is right (its tally reads 0), the lower row holds one too many, and the tile "
          "on "
          "the right is still to be placed.");
    page += Paragraph(ToQString(rules));
    const char* solved =
        // TRANSLATORS: HTML; the two banners follow it.
        _("When every tally reads zero the puzzle is solved: tiles left outside "
          "vanish, empty cells of the play area receive 0 tiles, and a banner "
          "says how:");
    page += Paragraph(ToQString(solved));
    // TRANSLATORS: HTML; %1 is the banner "Perfect!!", in bold.
    const char* asDealt = _("%1 &mdash; every tile stands exactly where it was dealt.");
    const char* another =
        // TRANSLATORS: HTML; %1 is the banner "CLEAR!!", in bold.
        _("%1 &mdash; another arrangement with the same sums was found: solved just as well.");
    page += QStringLiteral("<ul>\n<li>%1</li>\n<li>%2</li>\n</ul>\n")
                .arg(ToQString(asDealt).arg(perfect), ToQString(another).arg(clear));
    const char* settings =
        // TRANSLATORS: HTML; %1 to %4 are the labels of the settings row's lists, Type, Number,
        // Width and Height, in bold, as the window shows them.
        _("Double-click a solved board for the next puzzle. The settings row chooses the tile "
          "set "
          "(%1, A to E), the range of numbers (%2, 0-3 to 1-9) and the size of the play area "
          "(%3 "
          "and %4, 2 to 8). A choice in Number, Width or Height deals a new puzzle at once; a "
          "choice in Type changes only the pictures. The game in progress is saved whenever "
          "the "
          "game ends and comes back at the next start.");
    page += Paragraph(ToQString(settings).arg(
        SettingsWord(NC_("settings row", "Type")), SettingsWord(NC_("settings row", "Number")),
        SettingsWord(NC_("settings row", "Width")), SettingsWord(NC_("settings row", "Height"))));

    page += QStringLiteral("\n") + Heading(C_("help", "Mouse"));
    page += QStringLiteral("\n<table cellspacing=\"0\" cellpadding=\"3\">\n");
    const auto mouse = [&page](const char* what, const char* does) {
        page += QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>\n")
                    .arg(ToQString(what), ToQString(does));
    };
    // TRANSLATORS: the help's table of the mouse: what the player does, then what it does
    // (HTML).
    mouse(C_("mouse", "Press on a tile"),
          _("lifts it; it follows the pointer, with or without a button held."));
    mouse(C_("mouse", "Release"),
          _("puts the tile into the cell under its centre when that cell is free (an empty floor "
            "cell or an empty cell of the play area). Over an occupied cell the tile <b>stays "
            "held</b> and keeps following the pointer: move it to a free cell and click."));
    mouse(C_("mouse", "Double click"), _("on a solved board: the next puzzle."));
    mouse(C_("mouse", "Right click beside the board"),
          _("on the settings row or the window's edge: the game's menu, every command of the "
            "keys "
            "with its key. On the board the right button lifts and drops a tile as the left "
            "does."));
    mouse(C_("mouse", "Wheel"),
          _("changes a settings list only while that list has the keyboard focus."));
    page += QStringLiteral("</table>\n\n");

    page += Heading(C_("help", "Keyboard"));
    page += QStringLiteral("\n") + Paragraph(ToQString(_("On the board, while it has the focus:")));
    page += KeysTable(KeyPlace::Board);
    const char* anywhere =
        _("A mouse press on the board hides the cursor until the next key. "
          "Anywhere in the window:");
    page += QStringLiteral("\n") + Paragraph(ToQString(anywhere));
    page += KeysTable(KeyPlace::Window);
    const char* oneStep =
        _("A hint or a solve is one step, which Ctrl+Z takes back. A hint puts "
          "the cursor on the tile it moved, where a screen reader reads it.");
    page += QStringLiteral("\n") + Paragraph(ToQString(oneStep));
    const char* closing =
        _("In this window, Escape or Close closes the help; the game waits as "
          "it was.");
    page += Paragraph(ToQString(closing));

    page += QStringLiteral("\n<a name=\"%1\"></a>").arg(QLatin1String(kByEarAnchor)) +
            Heading(C_("help", "Playing with a screen reader"));
    const char* byEar =
        // TRANSLATORS: HTML. What the game says, each between quotes: %1 a tile in the play
        // area, "tile 7, row 3, column 2"; %2 and %3 a clue and a tally with their lines, "clue
        // -12, row 1", "tally -4, column 2"; %4 a tile outside the play area with its place,
        // "tile 5, 3 rows below the play area, column 2"; %5 a cell's description, "row 3: 4 to
        // go, column 2 adds up"; %6 a lift, "holding tile 7"; %7 a refused drop, "tile 7 stays
        // held: clue -12"; %8 a drop, "tile 7 on row 3, column 2, row 3 adds up, column 2: 4 to
        // go"; %9 a deal, "new puzzle, 3 by 3, numbers 1-9"; %10 an undo, "undone: ..."; %11 a
        // hint, "hint: tile 1 on row 1, column 1"; %12 a solve, "solved, Perfect!!"; %13 and
        // %14 the two banners; %15 a list with its value, "Width, 4".
        _("The game is played by ear with Orca. The board is a table of 14 by 14 cells; the "
          "cursor's cell has the focus and is spoken with its place: %1 in the play area, %2 "
          "or %3 "
          "beside it, %4 outside. The rows and columns are counted from the play area's "
          "top-left "
          "cell; past its edges a cell says the row or column it shares with the play area, or "
          "how many rows above or below and columns left or right of it it lies. Each cell's "
          "description tells how its row and column stand (%5), and the tile in hand. F2 and "
          "Shift+F2 go to the next and the previous tile outside the play area, F3 to its "
          "first "
          "empty cell, and F4 says what is held and how many tiles are still outside. Every "
          "move is said once, as a notification: the lift (%6), a drop that is refused (%7), "
          "the "
          "drop and the lines it changed (%8), a tile put back, a new puzzle (%9), undo and "
          "redo "
          "(%10), the tile set, a hint (%11), Solve (%12) and the result (%13, %14). The lists "
          "say "
          "their value (%15). Escape says that the game was saved and is closing before the "
          "window goes. This help is a text: read it with the arrow keys.");
    QString byEarText = ToQString(byEar);
    // One at a time, lowest first, as the multi-argument arg() would, whatever their number.
    for (const QString& example : SpokenExamples())
        byEarText = byEarText.arg(example);
    page += Paragraph(byEarText);
    const char* orca =
        // TRANSLATORS: the keys by the names on your keyboard; "Where Am I" is Orca's command.
        _("Orca reads one cell of the board per key; Orca+F11 (Insert+F11) makes it read the "
          "board's whole row when the cursor goes up or down, and again the cell alone. Orca's "
          "own keys stay Orca's: while a screen reader runs, keypad Enter is its Where Am I, "
          "which says the cell, its place, its lines and the tile in hand, and then Orca's own "
          "count of the board's 14 columns and rows, and it is never START (Enter is START). A "
          "key "
          "held with Orca's modifier (Insert, or Caps Lock "
          "in the laptop layout) reaches the game when Orca does not take it: Insert+Up moves "
          "the cursor as Up does.");
    page += Paragraph(ToQString(orca).toHtmlEscaped());

    page += QStringLiteral("\n") + Heading(C_("help", "On a Wayland desktop"));
    const char* wayland =
        _("With Qt's Wayland platform installed (the package qt6-wayland) the game is a window "
          "of "
          "the Wayland desktop itself and draws at the screen's own density; without it, it runs "
          "through XWayland. There the desktop alone places windows: the game does not come back "
          "where it was, and the place kept in the saved game stays as it was for the next start "
          "on X.");
    page += QStringLiteral("\n") + Paragraph(ToQString(wayland));

    page += QStringLiteral("\n") + Heading(C_("help", "Tile sets"));
    const char* sets =
        _("Every set draws the numbers 0 to 9 in its own way. Set D writes them as Japanese "
          "numerals; set E counts bamboo sticks, with a bird for 1 and a blank tile for 0. In "
          "set E "
          "empty cells of the play area look like the floor around it.");
    page += QStringLiteral("\n") + Paragraph(ToQString(sets));
    page += LegendTable();

    page += QStringLiteral("\n") + Heading(C_("help", "About"));
    page += QStringLiteral("\n") + Paragraph(AboutLine());
    const char* fonts =
        _("The board and the banners ask for fonts by the names below; where one is missing, the "
          "Debian font beside it stands in. The settings row uses IPAPGothic "
          "(fonts-ipafont-gothic) "
          "at a fixed size.");
    page += Paragraph(ToQString(fonts));
    page += FontTable();
    // TRANSLATORS: the heading of the licence, which follows in English.
    page += Heading(C_("help", "Licence"));
    // Its paragraphs reflowed to the window's width.
    for (const QString& paragraph : Licence().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        page += QStringLiteral("<p>%1</p>").arg(paragraph.simplified().toHtmlEscaped());
    }
    return page;
}

}  // namespace

QRect HelpPlace(const QRect& free, const QRect& game, const QRect& board, const QSize& size,
                const QSize& frame) {
    constexpr int kGap = 8;
    // Less than this above the board is no help to read: it goes beside, over the board.
    constexpr int kLeastHeight = 200;
    const QSize outer = size + frame;
    const int top = std::clamp(game.top(), free.top(), free.bottom() + 1 - outer.height());
    if (game.right() + kGap + outer.width() <= free.right() + 1)
        return {QPoint(game.right() + 1 + kGap, top), outer};
    if (game.left() - kGap - outer.width() >= free.left())
        return {QPoint(game.left() - kGap - outer.width(), top), outer};
    const int above = board.top() - free.top();
    if (above - frame.height() >= kLeastHeight) {
        const QSize fits(std::min(outer.width(), free.width()), std::min(outer.height(), above));
        const int left = std::clamp(game.center().x() - fits.width() / 2, free.left(),
                                    free.right() + 1 - fits.width());
        return {QPoint(left, board.top() - fits.height()), fits};
    }
    // Against the screen's edge, narrowed to reach no further over the board than its two outer
    // columns of floor (and border), which no play area, clue or tally ever takes.
    const int outside = board.width() * (BoardView::kBorder + 2 * kCellPixels) / BoardView::kSide;
    constexpr int kLeastWidth = 320;
    if (free.right() - game.right() >= game.left() - free.left()) {
        const int room = free.right() + 1 - (board.right() + 1 - outside);
        const int width = std::min(outer.width(), std::max(room, kLeastWidth));
        return {QPoint(free.right() + 1 - width, top), QSize(width, outer.height())};
    }
    const int room = board.left() + outside - free.left();
    return {QPoint(free.left(), top),
            QSize(std::min(outer.width(), std::max(room, kLeastWidth)), outer.height())};
}

void HelpWindow::ShowBeside(const QWidget* game) {
    if (!placed_ && game->screen()) {
        placed_ = true;
        const QWidget* board = game->findChild<QWidget*>(QStringLiteral("boardView"));
        const QRect onScreen =
            board ? QRect(board->mapToGlobal(QPoint(0, 0)), board->size()) : game->geometry();
        // The dialog's own frame is not known before it is shown: allow for a title bar and
        // borders as the game's own frame has them, or a usual one.
        QSize frame = game->frameGeometry().size() - game->size();
        if (frame.height() <= 0) frame = QSize(8, 32);
        const QRect place = HelpPlace(game->screen()->availableGeometry(), game->frameGeometry(),
                                      onScreen, size(), frame);
        resize(place.size() - frame);
        move(place.topLeft());
    }
    show();
    raise();
    activateWindow();
    text_->setFocus();  // the text, not the Close button, is what the player came for
}

void ShowAbout(QWidget* parent) {
    auto* box = parent->findChild<QMessageBox*>(QStringLiteral("aboutBox"));
    if (!box) {
        // TRANSLATORS: the title of the about box.
        box = new QMessageBox(QMessageBox::NoIcon, ToQString(C_("title", "About Tessaly")),
                              QStringLiteral("<p>%1</p><p>%2</p>").arg(AboutLine(), LicenceLines()),
                              QMessageBox::Close, parent);
        box->setObjectName(QStringLiteral("aboutBox"));
        box->setTextFormat(Qt::RichText);
        box->setIconPixmap(parent->windowIcon().pixmap(64));
    }
    box->open();
}

// The one place where sprite addresses are made: the constructor stores the images under them and
// the legend's image tags ask for them, so both sides stay in step. Set 3, sprite 7 is
// "tessaly-help:sprite-3-7".
QString HelpWindow::SpriteName(int theme, int sprite) {
    return QStringLiteral("tessaly-help:sprite-%1-%2").arg(theme).arg(sprite);
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    // TRANSLATORS: the help window's title.
    setWindowTitle(ToQString(_("Tessaly Help")));
    setObjectName(QStringLiteral("helpWindow"));
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helpText"));
    text_->setOpenLinks(false);
    // The help's links lead within it: the caret goes there too, where a screen reader reads on.
    connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.fragment() != QLatin1String(kByEarAnchor)) return;
        // The heading is the last place its words stand; the link on the first line, the first.
        QTextCursor end(text_->document());
        end.movePosition(QTextCursor::End);
        QTextCursor at = text_->document()->find(
            ToQString(C_("help", "Playing with a screen reader")), end,
            QTextDocument::FindCaseSensitively | QTextDocument::FindBackward);
        if (at.isNull()) return;
        at.clearSelection();
        at.movePosition(QTextCursor::StartOfBlock);
        text_->setTextCursor(at);
        text_->scrollToAnchor(url.fragment());
    });
    // A caret, so that a screen reader reads the help line by line with the arrow keys.
    text_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    text_->setAccessibleName(windowTitle());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("helpPicture"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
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
    picture->setPixmap(QPixmap::fromImage(GamePicture(sheets, ratio)));
    picture->setAccessibleName(ToQString(PictureText()));
    text_->setHtml(Page());
}

}  // namespace tessaly
