#include "window/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "platform/numeric.h"
#include "platform/tile_sheets.h"
#include "save/save_file.h"

namespace tessaly {

namespace {

constexpr int kBorder = 2;  // the surface's sunken border, each side
constexpr int kPictTop = 48;
constexpr int kPictOuter = kBoardPixels + 2 * kBorder;
constexpr int kFrameWidth = 353;
constexpr int kFrameHeight = 49;

int16_t ButtonOf(const QMouseEvent* e) {
    switch (e->button()) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int16_t ShiftOf(const QMouseEvent* e) {
    int16_t shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    return shift;
}

qreal ScreenPixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QComboBox* MakeList(QWidget* parent, const auto& items, int x, int width) {
    auto* list = new QComboBox(parent);
    for (std::string_view item : items) {
        list->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    }
    list->setCurrentIndex(-1);  // nothing is chosen until start-up or the saved game says so
    list->setGeometry(x, 24, width, 20);
    return list;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, QWidget* buddy, int x, int width) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(buddy);
    label->setGeometry(x, 8, width, 17);
    return label;
}

}  // namespace

BoardWidget::BoardWidget(Game& game, QtSurface& surface, QWidget* parent)
    : QFrame(parent), game_(game), surface_(surface) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // a held tile follows the pointer with no button down
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardWidget::ShowChanges() {
    // Only what was drawn is shown again; a pointer moving with no tile held draws nothing, and
    // so costs no repaint.
    const QPoint inner = contentsRect().topLeft();
    for (const QRect& drawn : surface_.TakeChanges())
        update(drawn.translated(inner));
}

void BoardWidget::paintEvent(QPaintEvent* event) {
    const QRect inner = contentsRect();
    // The sunken border costs more to draw than the cells of a drag step: only when asked for.
    if (!inner.contains(event->rect())) QFrame::paintEvent(event);
    QPainter painter(this);
    const QImage& picture = surface_.Image();
    const qreal ratio = picture.devicePixelRatio();
    for (const QRect& asked : event->region()) {
        const QRect shown = asked & inner;
        if (shown.isEmpty()) continue;
        const QRectF source(shown.translated(-inner.topLeft()));
        painter.drawImage(QRectF(shown), picture,
                          QRectF(source.topLeft() * ratio, source.size() * ratio));
    }
}

QPointF BoardWidget::Inner(const QMouseEvent* event) const {
    return event->position() - QPointF(contentsRect().topLeft());
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardPress(game_, ButtonOf(event), ShiftOf(event), static_cast<float>(p.x()),
               static_cast<float>(p.y()));
    ShowChanges();
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardMove(game_, ButtonOf(event), ShiftOf(event), static_cast<float>(p.x()),
              static_cast<float>(p.y()));
    ShowChanges();
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardRelease(game_, ButtonOf(event), ShiftOf(event), static_cast<float>(p.x()),
                 static_cast<float>(p.y()));
    ShowChanges();
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click arrives only as this.
    BoardDoubleClick(game_);
    ShowChanges();
}

MainWindow::MainWindow(GameFiles files, QWidget* parent)
    : QWidget(parent),
      files_(std::move(files)),
      surface_(std::make_unique<QtSurface>(sheets_, ScreenPixelRatio())),
      random_(Random::SeededFromClock()),
      game_(*surface_, random_) {
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(LoadWindowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    // The surface is wider than the settings row, so the window is as wide as the surface.
    setFixedSize(std::max(kPictOuter, kFrameWidth), kPictTop + kPictOuter);

    frMain_ = new QWidget(this);
    frMain_->setGeometry((width() - kFrameWidth) / 2, 0, kFrameWidth, kFrameHeight);

    cmType_ = MakeList(frMain_, kTypeItems, 8, 41);
    cmNum_ = MakeList(frMain_, kNumberItems, 56, 49);
    cmWid_ = MakeList(frMain_, kSizeItems, 112, 41);
    cmHei_ = MakeList(frMain_, kSizeItems, 160, 41);
    MakeLabel(frMain_, "&Type", cmType_, 8, 33);
    MakeLabel(frMain_, "&Number", cmNum_, 56, 49);
    MakeLabel(frMain_, "&Width", cmWid_, 112, 41);
    MakeLabel(frMain_, "&Height", cmHei_, 160, 41);

    cbStart_ = new QPushButton(QStringLiteral("&START"), frMain_);
    cbStart_->setGeometry(208, 8, 65, 37);
    cbStart_->setDefault(true);
    cbEnd_ = new QPushButton(QStringLiteral("&END"), frMain_);
    cbEnd_->setGeometry(280, 8, 65, 37);

    pict_ = new BoardWidget(game_, *surface_, this);
    pict_->setGeometry(0, kPictTop, kPictOuter, kPictOuter);

    setTabOrder(cmType_, cmNum_);
    setTabOrder(cmNum_, cmWid_);
    setTabOrder(cmWid_, cmHei_);
    setTabOrder(cmHei_, cbStart_);
    setTabOrder(cbStart_, cbEnd_);
    setTabOrder(cbEnd_, pict_);

    // A position set by the program raises the same handler at once, nested, as a choice.
    connect(cmType_, &QComboBox::currentIndexChanged, this, [this](int position) {
        // A tile set is decoded when it is first chosen, not at start-up.
        const auto theme = static_cast<size_t>(position);
        if (theme < sheets_.size() && sheets_[theme].isNull()) {
            sheets_[theme] = LoadTileSheet(position, surface_->Image().devicePixelRatio());
        }
        game_.Lists.Type = static_cast<int16_t>(position);
        ChooseTheme(game_);
        pict_->ShowChanges();
    });
    const auto dealOn = [this](QComboBox* list, int16_t Settings::*field) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, field](int position) {
            game_.Lists.*field = static_cast<int16_t>(position);
            Deal(game_);
            pict_->ShowChanges();
        });
    };
    dealOn(cmNum_, &Settings::Number);
    dealOn(cmWid_, &Settings::Width);
    dealOn(cmHei_, &Settings::Height);

    connect(cbStart_, &QPushButton::clicked, this, [this] {
        Deal(game_);
        pict_->ShowChanges();
    });
    connect(cbEnd_, &QPushButton::clicked, this, &QWidget::close);

    // Enter presses the default button, START, unless a button has the focus: then that one.
    // Escape presses END wherever the focus is.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            (focused ? focused : cbStart_)->click();
        });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cbEnd_,
            &QPushButton::click);
}

void MainWindow::Load() {
    show();
    pict_->setFocus();
    game_.State.Held = -1;
    if (RestoreGame()) return;
    SelectLists(kDefaultSettings);
    Deal(game_);
    pict_->ShowChanges();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

void MainWindow::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    PutBackHeldTile(game_);
    if (isMinimized()) showNormal();
    SaveGame();
}

void MainWindow::SelectLists(const Settings& lists) {
    // Each position raises its list's handler at once, as a choice does; what they deal is
    // replaced by the caller's next step, so it is not painted.
    game_.HoldPaint = true;
    cmType_->setCurrentIndex(lists.Type);
    cmNum_->setCurrentIndex(lists.Number);
    cmWid_->setCurrentIndex(lists.Width);
    cmHei_->setCurrentIndex(lists.Height);
    game_.HoldPaint = false;
}

int MainWindow::TwipsPerPixel() const {
    const QScreen* s = screen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return std::max(1, RoundHalfEven(1440.0 / dpi).value_or(15));
}

bool MainWindow::RestoreGame() {
    if (files_.ProgramFolder.empty()) return false;
    savePaths_ = ChooseSavePaths(files_.ProgramFolder, SaveEnvironmentOfProcess());
    const std::optional<SavedGame> saved = tessaly::RestoreGame(savePaths_);
    if (!saved) return false;

    // No check that the place is on a screen: the window goes back where it was.
    const double twips = TwipsPerPixel();
    move(RoundHalfEven(saved->Left / twips).value_or(0),
         RoundHalfEven(saved->Top / twips).value_or(0));
    // The handlers raised here set Theme, and the last deal the bounds that belong with the
    // saved grids.
    SelectLists(saved->Lists);
    CopyGridsTo(*saved, game_.State);
    Check(game_);
    pict_->ShowChanges();
    return true;
}

void MainWindow::SaveGame() {
    if (files_.ProgramFolder.empty()) return;
    const int twips = TwipsPerPixel();
    const QPoint place = pos();
    tessaly::SaveGame(SavedGameOf(game_.State, place.x() * twips, place.y() * twips, game_.Lists),
                      random_, savePaths_);
}

}  // namespace tessaly
