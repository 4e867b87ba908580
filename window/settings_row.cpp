#include "window/settings_row.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/qt/text.h"
#include "platform/translation.h"
#include "window/access_key.h"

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

// The smallest a caption is drawn at, where a translation is too long for its box.
constexpr int kSmallestCaptionPixels = 8;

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

// A caption that is wider than its box, as a translation may be, is drawn in a smaller font
// until it fits; the English captions fit as they are.
void FitCaption(QWidget* control, const QString& text, int room) {
    QFont font = control->font();
    while (font.pixelSize() > kSmallestCaptionPixels &&
           QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    if (font != control->font()) control->setFont(font);
}

// A label over its list: its caption has the access key `letter` in every language, and one
// longer than the label's box may take the room up to the next control (`room` pixels in all).
QLabel* MakeLabel(QWidget* parent, const char* name, const char* word, char letter, QWidget* buddy,
                  int x, int width, int room) {
    const QString caption =
        WithAccessKey(ToQString(Pgettext("settings row", word)), QChar::fromLatin1(letter));
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    const int needed = label->fontMetrics().horizontalAdvance(ShownCaption(caption));
    label->setGeometry(x, 8, std::clamp(needed, width, room), 17);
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

QPushButton* MakeButton(QWidget* parent, const char* name, const char* word, char letter, int x) {
    const QString caption =
        WithAccessKey(ToQString(Pgettext("settings row", word)), QChar::fromLatin1(letter));
    auto* button = new RingedButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 8, 65, 37);
    return button;
}

// What each list is called and what choosing in it does, for a screen reader and a tooltip.
struct ListWords {
    const char* Name;  // its label's caption, without the access key
    char Letter;       // the label's access key, Alt with it, in every language
    const char* Does;
};
constexpr ListWords kListWords[] = {
    // TRANSLATORS: the labels over the four lists of the settings row, in boxes of about 45
    // pixels, 11 pixels high: the tile set (A to E), the range of the tiles' numbers (0-3 to
    // 1-9), the play area's width and height (2 to 8). Write the word alone: the game puts the
    // access key on its letter T, N, W or H, or adds "(T)" after a word without it.
    {NC_("settings row", "Type"), 'T',
     // TRANSLATORS: the tooltips of the four lists, which a screen reader reads as their
     // descriptions; name each list as its label does.
     N_("Type (Alt+T): the tile set; choosing changes only the pictures. F1: help")},
    {NC_("settings row", "Number"), 'N',
     N_("Number (Alt+N): the range of numbers; choosing deals a new puzzle. F1: help")},
    {NC_("settings row", "Width"), 'W',
     N_("Width (Alt+W): the play area's width; choosing deals a new puzzle. F1: help")},
    {NC_("settings row", "Height"), 'H',
     N_("Height (Alt+H): the play area's height; choosing deals a new puzzle. F1: help")},
};

// Where each label starts, its box's width as the row was drawn, and how far it may reach: the
// next label or START, less a gap.
constexpr struct {
    int Left, Width, Room;
} kLabelBoxes[] = {{8, 33, 46}, {56, 49, 54}, {112, 41, 46}, {160, 41, 46}};
constexpr int kFontPixels = 11;
constexpr int kButtonMargin = 8;  // inside the ring a focused button draws and the style's bevel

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
    constexpr const char* kLabelNames[] = {"tileSetLabel", "numbersLabel", "widthLabel",
                                           "heightLabel"};
    for (int i = 0; i < 4; ++i) {
        const auto& box = kLabelBoxes[i];
        labels_[i] = MakeLabel(this, kLabelNames[i], kListWords[i].Name, kListWords[i].Letter,
                               lists_[i], box.Left, box.Width, box.Room);
    }
    // TRANSLATORS: the settings row's two buttons, 65 pixels wide: START deals a new puzzle,
    // END saves and closes the game. Write the word alone; the game puts the access key on its
    // letter S (E), or adds "(S)" ("(E)") after a word without it.
    startButton_ = MakeButton(this, "startButton", NC_("settings row", "START"), 'S', 208);
    startButton_->setDefault(true);
    startButton_->setToolTip(ToQString(_("START (Enter, Alt+S): deals a new puzzle. F1: help")));
    endButton_ = MakeButton(this, "endButton", NC_("settings row", "END"), 'E', 280);
    endButton_->setToolTip(
        ToQString(_("END (Escape, Alt+E): puts a held tile back, saves and closes. F1: help")));

    for (int i = 0; i < 4; ++i) {
        QComboBox* list = lists_[i];
        list->installEventFilter(this);
        // A choice is reported at once; a position the program shows (ShowLists) is not.
        list->setToolTip(ToQString(Gettext(kListWords[i].Does)));
        NameList(i);
        connect(list, &QComboBox::currentIndexChanged, this, [this, i](int position) {
            NameList(i);
            emit Chosen(static_cast<SettingsList>(i), static_cast<int16_t>(position));
        });
        if (i > 0) setTabOrder(lists_[i - 1], list);
    }
    setTabOrder(lists_[3], startButton_);
    setTabOrder(startButton_, endButton_);
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        boxes_.emplace_back(control, control->geometry());
    mirrored_ = layoutDirection() == Qt::RightToLeft;
    PlaceControls();
}

void SettingsRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) FollowLayoutDirection();
}

void SettingsRow::FollowLayoutDirection() {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (rightToLeft == mirrored_) return;
    mirrored_ = rightToLeft;
    PlaceControls();
}

void SettingsRow::SetZoom(double zoom) {
    zoom_ = zoom;
    resize(static_cast<int>(std::lround(kWidth * zoom)),
           static_cast<int>(std::lround(kHeight * zoom)));
    // The fixed font, never larger than its boxes grew, so that the captions still fit.
    QFont font = RowFont();
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(kFontPixels * zoom + 1e-9))));
    setFont(font);
    const int band = std::max(2, static_cast<int>(std::lround(2 * zoom)));
    for (QPushButton* button : {startButton_, endButton_})
        static_cast<RingedButton*>(button)->SetBand(band);
    PlaceControls();
}

void SettingsRow::PlaceControls() {
    // The boxes are placed by hand, which Qt does not mirror as it mirrors a layout: right to
    // left, the row's order runs from its right edge, each box mirrored about the row's middle.
    for (const auto& [control, box] : boxes_) {
        QRect at = Zoomed(box, zoom_);
        if (mirrored_) at.moveLeft(width() - at.x() - at.width());
        control->setGeometry(at);
    }
    // A label's last rows lie over its list's top edge, where it draws nothing: masked off, so
    // that a list repainting itself after a choice does not repaint its label as well.
    for (int i = 0; i < 4; ++i) {
        const int clear = lists_[i]->y() - labels_[i]->y();
        if (clear > 0 && clear < labels_[i]->height())
            labels_[i]->setMask(QRegion(0, 0, labels_[i]->width(), clear));
        else
            labels_[i]->clearMask();
    }
    // A caption too long for its box, as a translation may be, is drawn smaller.
    for (QLabel* label : labels_) {
        label->setFont(font());
        FitCaption(label, ShownCaption(label->text()), label->width());
    }
    for (QPushButton* button : {startButton_, endButton_}) {
        button->setFont(font());
        FitCaption(button, ShownCaption(button->text()),
                   button->width() - 2 * static_cast<int>(std::lround(kButtonMargin * zoom_)));
    }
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
    // TRANSLATORS: a list of the settings row as a screen reader names it: %1 its label
    // ("Width"), %2 the item chosen ("4").
    labels_[i]->setAccessibleName(ToQString(C_("settings row", "%1, %2"))
                                      .arg(ToQString(Pgettext("settings row", kListWords[i].Name)),
                                           lists_[i]->currentText()));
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
