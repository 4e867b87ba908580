#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/contrast.h"
#include "tests/support/window_fixture.h"
#include "window/access_key.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

// The access key a translation gets is the letter of the English caption, whatever it wrote.
TEST(AccessKey, StaysOnItsLetterInEveryLanguage) {
    const struct {
        const char16_t* word;
        char letter;
        const char16_t* caption;
    } cases[] = {
        {u"Width", 'W', u"&Width"},       {u"Zahlen", 'N', u"Zahle&n"},
        {u"höhe", 'H', u"&höhe"},         {u"Typ", 'T', u"&Typ"},
        {u"幅", 'W', u"幅(&W)"},          {u"Breite", 'W', u"Breite(&W)"},
        {u"&Breite", 'W', u"Breite(&W)"},  // a key the translator put elsewhere is taken off
        {u"B&reite", 'W', u"Breite(&W)"}, {u"幅(&W)", 'W', u"幅(&W)"},  // written once only
        {u"高さ (&X)", 'H', u"高さ(&H)"}, {u"種類（&T）", 'T', u"種類(&T)"},
        {u"R&&D", 'N', u"R&&D(&N)"},  // an & shown as it is stays one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithAccessKey(QString::fromUtf16(c.word), QChar::fromLatin1(c.letter)),
                  QString::fromUtf16(c.caption))
            << QString::fromUtf16(c.word).toStdString();
    }
    const struct {
        const char16_t* caption;
        const char16_t* word;
    } named[] = {{u"&Retry", u"Retry"}, {u"再試行(&R)", u"再試行"},
                 {u"&Ja", u"Ja"},       {u"Save && Quit", u"Save & Quit"},
                 {u"end&", u"end"},     {u"Discard", u"Discard"}};
    EXPECT_EQ(ShownCaption(QStringLiteral("Breite(&W)")), QStringLiteral("Breite(W)"));
    EXPECT_EQ(ShownCaption(QStringLiteral("R&&D")), QStringLiteral("R&D"));
    for (const auto& n : named) {
        EXPECT_EQ(WithoutAccessKey(QString::fromUtf16(n.caption)), QString::fromUtf16(n.word))
            << QString::fromUtf16(n.caption).toStdString();
    }
}

QString Caption(QString text) {
    return text.remove(u'&');
}

// Every text of the settings row that does not fit its box, as "text: width > room".
std::vector<std::string> Clipped(const MainWindow& window) {
    std::vector<std::string> clipped;
    const auto check = [&](const QString& text, const QFontMetrics& metrics, QSize room) {
        const int width = metrics.horizontalAdvance(text);
        if (width > room.width() || metrics.height() > room.height()) {
            clipped.push_back(text.toStdString() + ": " + std::to_string(width) + "x" +
                              std::to_string(metrics.height()) + " > " +
                              std::to_string(room.width()) + "x" + std::to_string(room.height()));
        }
    };
    const QWidget* row = test::Find(window, "settingsRow");
    for (const QLabel* label : row->findChildren<QLabel*>())
        check(Caption(label->text()), label->fontMetrics(), label->contentsRect().size());
    for (const QComboBox* list : row->findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i)
            check(list->itemText(i), list->fontMetrics(), field.size());
    }
    for (const QPushButton* button : row->findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        check(Caption(button->text()), button->fontMetrics(), contents.size());
    }
    return clipped;
}

std::vector<QRect> Boxes(const MainWindow& window) {
    std::vector<QRect> boxes;
    for (const QWidget* w :
         test::Find(window, "settingsRow")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        boxes.push_back(w->geometry());
    return boxes;
}

class SettingsRowTest : public ::testing::Test {
  protected:
    ~SettingsRowTest() override {
        QApplication::setFont(defaultFont_);
        QApplication::setStyle(QStyleFactory::create(defaultStyle_));
    }

  private:
    QFont defaultFont_ = QApplication::font();
    QString defaultStyle_ = QApplication::style()->name();
};

// A desktop at 14 points (bold, for good measure) and either style: set while the window is open
// and before it is made, no caption and no list item is cut, and no box moves or grows.
TEST_F(SettingsRowTest, EveryCaptionAndListItemFitsWhateverTheFontAndStyle) {
    MainWindow standard;
    standard.Load();
    const std::vector<QRect> boxes = Boxes(standard);
    ASSERT_EQ(boxes.size(), 10u) << "four labels, four lists, two buttons";
    EXPECT_TRUE(Clipped(standard).empty());

    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPointSize(14);
    large.setBold(true);
    for (const char* style : {"Fusion", "Windows"}) {
        SCOPED_TRACE(style);
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(style)));
        ASSERT_EQ(QApplication::style()->name().toLower(), QString::fromLatin1(style).toLower());
        QApplication::setFont(large);
        for (const std::string& text : Clipped(standard))
            ADD_FAILURE() << "open window: " << text;
        EXPECT_EQ(Boxes(standard), boxes);

        MainWindow later;
        later.Load();
        for (const std::string& text : Clipped(later))
            ADD_FAILURE() << "window made after: " << text;
        EXPECT_EQ(Boxes(later), boxes);
        QApplication::setFont(QFont());
    }
}

// What a screen reader names a list by: the name of the label it is labelled by (Orca speaks
// the label's name before the list's role).
QString SpokenName(QWidget* list) {
    const auto labels = QAccessible::queryAccessibleInterface(list)->relations(QAccessible::Label);
    return labels.size() == 1 ? labels.front().first->text(QAccessible::Name) : QString();
}

// A list is spoken with its value, before and after a choice and when the program shows a saved
// game's lists, while its label still reads as before; every control names its keys and F1.
TEST_F(SettingsRowTest, ListsSayTheirValueAndEveryControlItsKeys) {
    MainWindow window;
    window.Load();
    const struct {
        const char* list;
        const char* label;
        const char* caption;
        const char* named;
        const char* key;
    } cases[] = {{"tileSetList", "tileSetLabel", "&Type", "Type, A", "Alt+T"},
                 {"numbersList", "numbersLabel", "&Number", "Number, 1-9", "Alt+N"},
                 {"widthList", "widthLabel", "&Width", "Width, 3", "Alt+W"},
                 {"heightList", "heightLabel", "&Height", "Height, 3", "Alt+H"}};
    for (const auto& c : cases) {
        auto* list = test::Find<QComboBox>(window, c.list);
        EXPECT_EQ(SpokenName(list), c.named);
        EXPECT_TRUE(list->toolTip().contains(c.key) && list->toolTip().contains("F1")) << c.list;
        list->setCurrentIndex(2);
        EXPECT_EQ(SpokenName(list).section(", ", 1), list->itemText(2)) << c.list;
        EXPECT_EQ(test::Find<QLabel>(window, c.label)->text(), c.caption);
    }
    test::Find<SettingsRow>(window, "settingsRow")->ShowLists({0, 13, 4, 1});
    EXPECT_EQ(SpokenName(test::Find(window, "widthList")), "Width, 6");
    for (const char* control : {"startButton", "endButton", "boardView"})
        EXPECT_TRUE(test::Find(window, control)->toolTip().contains("F1")) << control;
}

// A choice repaints its list, which the label above it overlaps by its last rows, and not the
// label: its caption stays as it was.
class ListChoice : public test::StartedWindow {};

TEST_F(ListChoice, RepaintsTheListAndNotTheLabelAboveIt) {
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    };
    for (const auto& [list, label] :
         {std::pair{"tileSetList", "tileSetLabel"}, std::pair{"numbersList", "numbersLabel"},
          std::pair{"widthList", "widthLabel"}, std::pair{"heightList", "heightLabel"}}) {
        SCOPED_TRACE(list);
        auto* box = test::Find<QComboBox>(window, list);
        QWidget* caption = test::Find(window, label);
        ASSERT_TRUE(box->geometry().intersects(caption->geometry()));
        Paints listPaints, labelPaints;
        box->installEventFilter(&listPaints);
        caption->installEventFilter(&labelPaints);
        box->setCurrentIndex((box->currentIndex() + 1) % box->count());
        EXPECT_TRUE(QTest::qWaitFor([&] { return listPaints.count > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(labelPaints.count, 0);
        box->removeEventFilter(&listPaints);
        caption->removeEventFilter(&labelPaints);
    }
}

// A focused START or END wears a ring that the default button's frame, which START always
// has, does not: at least two pixels wide on each side, clear of the caption, and at 3:1 or
// more against every colour beside it. Grabbed as the game draws them, in its own style.
class FocusedButton : public test::StartedWindow {};

TEST_F(FocusedButton, ShowsARingOfItsOwn) {
    ASSERT_EQ(QApplication::style()->name(), "fusion") << "the style Qt gives the game";
    for (const char* name : {"startButton", "endButton"}) {
        SCOPED_TRACE(name);
        auto* button = test::Find<QPushButton>(window, name);
        test::Find(window, "boardView")->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(button->hasFocus());
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage ringed = button->grab().toImage();
        ASSERT_EQ(plain.size(), ringed.size());
        const int w = plain.width(), h = plain.height();
        const auto changed = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && plain.pixel(x, y) != ringed.pixel(x, y);
        };

        // Along every side, walking inwards from the edge: the ring is the first run of changed
        // pixels, two or more long.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int length = dx != 0 ? h : w;
            for (int along = 6; along < length - 6; ++along) {
                const int x0 = dx != 0 ? (dx > 0 ? 0 : w - 1) : along;
                const int y0 = dy != 0 ? (dy > 0 ? 0 : h - 1) : along;
                int depth = 0;
                while (depth < 8 && !changed(x0 + dx * depth, y0 + dy * depth))
                    ++depth;
                int width = 0;
                while (changed(x0 + dx * (depth + width), y0 + dy * (depth + width)))
                    ++width;
                EXPECT_GE(width, 2) << "at " << x0 << ", " << y0 << " inwards " << dx << ", " << dy;
            }
        }
        double worst = 21.0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!changed(x, y)) continue;
                EXPECT_TRUE(x < 6 || y < 6 || x >= w - 6 || y >= h - 6)
                    << "the ring reaches the caption at " << x << ", " << y;
                for (const auto& [nx, ny] :
                     {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || changed(nx, ny)) continue;
                    worst =
                        std::min(worst, test::Contrast(ringed.pixel(x, y), ringed.pixel(nx, ny)));
                }
            }
        }
        EXPECT_GE(worst, 3.0) << "the least contrast beside the ring";
    }
}

}  // namespace
}  // namespace tessaly
