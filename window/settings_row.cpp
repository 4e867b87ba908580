#include "window/settings_row.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>
#include <string_view>

#include "platform/qt/text.h"

namespace tessaly {

namespace {

// A list whose popup is made only when it first opens, not while the window starts: the row's
// filter then goes on the popup's view, to see Escape there.
class SettingsComboBox final : public QComboBox {
  public:
    explicit SettingsComboBox(QWidget* parent) : QComboBox(parent) {}

    void showPopup() override {
        if (!filtered_) {
            view()->installEventFilter(parentWidget());
            filtered_ = true;
        }
        QComboBox::showPopup();
    }

  private:
    bool filtered_ = false;
};

QComboBox* MakeList(QWidget* parent, const char* name, const auto& items, int x, int width) {
    auto* list = new SettingsComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (std::string_view item : items)
        list->addItem(ToQString(item));
    list->setGeometry(x, 24, width, 20);
    // A wheel turned over a list it is not working in must not deal a new puzzle: the wheel
    // neither focuses a list nor changes one without the focus (eventFilter).
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

// The row's boxes have fixed sizes, so the row has a font of its own in a fixed pixel size,
// every property set, so that neither the desktop's font nor the style can change it.
QFont RowFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    font.setFixedPitch(false);
    font.setKerning(true);
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(QFont::PreferDefault);
    font.setStyleName(QString());
    font.setStretch(QFont::Unstretched);
    font.setCapitalization(QFont::MixedCase);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, QWidget* buddy, int x,
                  int width) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    label->setGeometry(x, 8, width, 17);
    return label;
}

// A button that shows its focus with a ring of its own: the style draws the default button,
// START, the same focused or not.
class RingedButton final : public QPushButton {
  public:
    using QPushButton::QPushButton;

    // The ring's inset and width, in pixels.
    void SetBand(int band) {
        band_ = band;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus()) return;
        // Two pixels wide, just inside the frame and clear of the caption, in the colour the
        // style writes captions in on this face.
        const int kInset = band_, kBand = band_;
        const QRect ring = rect().adjusted(kInset, kInset, -kInset, -kInset);
        QPainter painter(this);
        const QColor colour = palette().color(QPalette::ButtonText);
        painter.fillRect(ring.x(), ring.y(), ring.width(), kBand, colour);
        painter.fillRect(ring.x(), ring.bottom() - kBand + 1, ring.width(), kBand, colour);
        painter.fillRect(ring.x(), ring.y() + kBand, kBand, ring.height() - 2 * kBand, colour);
        painter.fillRect(ring.right() - kBand + 1, ring.y() + kBand, kBand,
                         ring.height() - 2 * kBand, colour);
    }

  private:
    int band_ = 2;
};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x) {
    auto* button = new RingedButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 8, 65, 37);
    return button;
}

// What each list is called and what choosing in it does, for a screen reader and a tooltip.
struct ListWords {
    const char* Name;
    const char* Does;
};
constexpr ListWords kListWords[] = {
    {"Type", "Type (Alt+T): the tile set; choosing changes only the pictures. F1: help"},
    {"Number", "Number (Alt+N): the range of numbers; choosing deals a new puzzle. F1: help"},
    {"Width", "Width (Alt+W): the play area's width; choosing deals a new puzzle. F1: help"},
    {"Height", "Height (Alt+H): the play area's height; choosing deals a new puzzle. F1: help"},
};

// Each control's place and size in the row at no zoom.
constexpr QRect kListBoxes[] = {
    {8, 24, 41, 20}, {56, 24, 49, 20}, {112, 24, 41, 20}, {160, 24, 41, 20}};
constexpr QRect kLabelBoxes[] = {
    {8, 8, 33, 17}, {56, 8, 49, 17}, {112, 8, 41, 17}, {160, 8, 41, 17}};
constexpr QRect kStartBox{208, 8, 65, 37};
constexpr QRect kEndBox{280, 8, 65, 37};
constexpr int kFontPixels = 11;

// A box zoomed: its edges rounded, so that boxes side by side stay as far apart.
QRect Zoomed(const QRect& r, double zoom) {
    const auto at = [zoom](int v) { return static_cast<int>(std::lround(v * zoom)); };
    return QRect(QPoint(at(r.left()), at(r.top())),
                 QPoint(at(r.right() + 1) - 1, at(r.bottom() + 1) - 1));
}

}  // namespace

SettingsRow::SettingsRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settingsRow"));
    resize(kWidth, kHeight);
    setFont(RowFont());  // inherited by every control of the row

    lists_[0] = MakeList(this, "tileSetList", kTileSetItems, 8, 41);
    lists_[1] = MakeList(this, "numbersList", kNumbersItems, 56, 49);
    lists_[2] = MakeList(this, "widthList", kSizeItems, 112, 41);
    lists_[3] = MakeList(this, "heightList", kSizeItems, 160, 41);
    labels_[0] = MakeLabel(this, "tileSetLabel", "&Type", lists_[0], 8, 33);
    labels_[1] = MakeLabel(this, "numbersLabel", "&Number", lists_[1], 56, 49);
    labels_[2] = MakeLabel(this, "widthLabel", "&Width", lists_[2], 112, 41);
    labels_[3] = MakeLabel(this, "heightLabel", "&Height", lists_[3], 160, 41);
    startButton_ = MakeButton(this, "startButton", "&START", 208);
    startButton_->setDefault(true);
    startButton_->setToolTip(QStringLiteral("START (Enter, Alt+S): deals a new puzzle. F1: help"));
    endButton_ = MakeButton(this, "endButton", "&END", 280);
    endButton_->setToolTip(
        QStringLiteral("END (Escape, Alt+E): puts a held tile back, saves and closes. F1: help"));

    for (int i = 0; i < 4; ++i) {
        QComboBox* list = lists_[i];
        list->installEventFilter(this);
        // A choice is reported at once; a position the program shows (ShowLists) is not.
        list->setToolTip(QString::fromUtf8(kListWords[i].Does));
        NameList(i);
        connect(list, &QComboBox::currentIndexChanged, this, [this, i](int position) {
            NameList(i);
            emit Chosen(static_cast<SettingsList>(i), static_cast<int16_t>(position));
        });
        if (i > 0) setTabOrder(lists_[i - 1], list);
    }
    setTabOrder(lists_[3], startButton_);
    setTabOrder(startButton_, endButton_);
}

void SettingsRow::SetZoom(double zoom) {
    zoom_ = zoom;
    resize(static_cast<int>(std::lround(kWidth * zoom)),
           static_cast<int>(std::lround(kHeight * zoom)));
    // The fixed font, never larger than its boxes grew, so that the captions still fit.
    QFont font = RowFont();
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(kFontPixels * zoom + 1e-9))));
    setFont(font);
    for (int i = 0; i < 4; ++i) {
        lists_[i]->setGeometry(Zoomed(kListBoxes[i], zoom));
        labels_[i]->setGeometry(Zoomed(kLabelBoxes[i], zoom));
    }
    startButton_->setGeometry(Zoomed(kStartBox, zoom));
    endButton_->setGeometry(Zoomed(kEndBox, zoom));
    const int band = std::max(2, static_cast<int>(std::lround(2 * zoom)));
    for (QPushButton* button : {startButton_, endButton_})
        static_cast<RingedButton*>(button)->SetBand(band);
}

QComboBox* SettingsRow::List(SettingsList list) const {
    return lists_[static_cast<int>(list)];
}

void SettingsRow::ShowLists(const Settings& lists) {
    const int16_t positions[] = {lists.TileSet, lists.Numbers, lists.Width, lists.Height};
    for (int i = 0; i < 4; ++i) {
        // Every undo and redo shows the lists: one that stays where it is keeps its name.
        if (lists_[i]->currentIndex() == positions[i]) continue;
        const QSignalBlocker quiet(lists_[i]);
        lists_[i]->setCurrentIndex(positions[i]);
        NameList(i);
    }
}

void SettingsRow::NameList(int i) {
    // A screen reader names a list by the label it is labelled by, and Qt gives it no value
    // that Orca reads: the label's accessible name carries the value, its caption stays.
    labels_[i]->setAccessibleName(QStringLiteral("%1, %2").arg(
        QString::fromUtf8(kListWords[i].Name), lists_[i]->currentText()));
}

bool SettingsRow::eventFilter(QObject* watched, QEvent* event) {
    for (QComboBox* list : lists_) {
        if (watched == list && event->type() == QEvent::Wheel && !list->hasFocus()) {
            event->accept();
            return true;
        }
    }
    // Escape in a list that is dropped open closes the list, and is kept from the END action:
    // the list's own handling closes it on the key press, so the key is claimed before the
    // window's actions see it. The row watches only its lists and their popups' views.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        const auto* view = qobject_cast<QAbstractItemView*>(watched);
        if (view && view->isVisible()) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaly
