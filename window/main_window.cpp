#include "window/main_window.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWindow>
#include <cstdio>
#include <iostream>

#include "platform/numeric.h"
#include "platform/tile_sheets.h"
#include "save/save_file.h"
#include "window/help_window.h"
#include "window/window_place.h"

namespace tessaly {

namespace {

// The layout in pixels. The window's geometry is thought of in twips, 1440 to the inch, which the
// saved game keeps; at 96 dots per inch a pixel is 15 twips.
constexpr int kBorder = 2;  // the board's sunken border, each side
constexpr int kBoardTop = 48;
constexpr int kBoardOuter = kBoardPixels + 2 * kBorder;
constexpr int kRowWidth = 353;
constexpr int kRowHeight = 49;

// Assumed for the title bar until the window manager has framed the window.
constexpr int kTitleBarPixels = 20;

// Under Wayland the compositor alone places windows: a position asked for is not kept.
bool CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

qreal ScreenPixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QComboBox* MakeList(QWidget* parent, const char* name, const auto& items, int x, int width) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (std::string_view item : items) {
        list->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    }
    list->setCurrentIndex(-1);  // nothing is chosen until start-up or the saved game says so
    list->setGeometry(x, 24, width, 20);
    return list;
}

// The settings row's boxes have fixed sizes, so the row has a font of its own in a fixed pixel
// size, every property set, so that neither the desktop's font nor the style can change it.
QFont SettingsRowFont() {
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

void MakeLabel(QWidget* parent, const char* name, const char* caption, QWidget* buddy, int x,
               int width) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    label->setGeometry(x, 8, width, 17);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 8, 65, 37);
    return button;
}

}  // namespace

MainWindow::MainWindow(GameFiles files, QWidget* parent)
    : QWidget(parent),
      files_(std::move(files)),
      surface_(std::make_unique<QtSurface>(sheets_, ScreenPixelRatio())),
      random_(Random::SeededFromClock()),
      play_(*surface_, random_) {
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(LoadWindowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    ConnectControls();
}

MainWindow::~MainWindow() {
    // The board shows the play and the surface, which go before the window's children do.
    delete boardView_;
}

void MainWindow::BuildControls() {
    // The board is wider than the settings row, so the window is as wide as the board.
    setFixedSize(std::max(kBoardOuter, kRowWidth), kBoardTop + kBoardOuter);

    settingsRow_ = new QWidget(this);
    settingsRow_->setObjectName(QStringLiteral("settingsRow"));
    settingsRow_->setGeometry((width() - kRowWidth) / 2, 0, kRowWidth, kRowHeight);
    settingsRow_->setFont(SettingsRowFont());  // inherited by every control of the row

    tileSetList_ = MakeList(settingsRow_, "tileSetList", kTileSetItems, 8, 41);
    numbersList_ = MakeList(settingsRow_, "numbersList", kNumbersItems, 56, 49);
    widthList_ = MakeList(settingsRow_, "widthList", kSizeItems, 112, 41);
    heightList_ = MakeList(settingsRow_, "heightList", kSizeItems, 160, 41);
    MakeLabel(settingsRow_, "tileSetLabel", "&Type", tileSetList_, 8, 33);
    MakeLabel(settingsRow_, "numbersLabel", "&Number", numbersList_, 56, 49);
    MakeLabel(settingsRow_, "widthLabel", "&Width", widthList_, 112, 41);
    MakeLabel(settingsRow_, "heightLabel", "&Height", heightList_, 160, 41);
    startButton_ = MakeButton(settingsRow_, "startButton", "&START", 208);
    startButton_->setDefault(true);
    endButton_ = MakeButton(settingsRow_, "endButton", "&END", 280);

    boardView_ = new BoardView(play_, *surface_, this);
    boardView_->setGeometry(0, kBoardTop, kBoardOuter, kBoardOuter);

    // A wheel turned over a list it is not working in must not deal a new puzzle: the wheel
    // neither focuses a list nor changes one without the focus (eventFilter).
    // Escape in a list that is dropped open closes the list, and is kept from the END shortcut.
    for (QComboBox* list : {tileSetList_, numbersList_, widthList_, heightList_}) {
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
        list->view()->installEventFilter(this);
    }

    setTabOrder(tileSetList_, numbersList_);
    setTabOrder(numbersList_, widthList_);
    setTabOrder(widthList_, heightList_);
    setTabOrder(heightList_, startButton_);
    setTabOrder(startButton_, endButton_);
    setTabOrder(endButton_, boardView_);
}

void MainWindow::ConnectControls() {
    // A choice raises its handler at once; a position set by the program goes through ShowLists,
    // which does not.
    connect(tileSetList_, &QComboBox::currentIndexChanged, this, [this](int position) {
        UseTileSheet(position);
        ChooseTileSet(play_, static_cast<int16_t>(position));
        boardView_->ShowChanges();
    });
    const auto dealOn = [this](QComboBox* list, int16_t Settings::*field) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, field](int position) {
            Settings lists = play_.game.Lists;
            lists.*field = static_cast<int16_t>(position);
            DealWith(play_, lists);
            boardView_->ShowChanges();
        });
    };
    dealOn(numbersList_, &Settings::Numbers);
    dealOn(widthList_, &Settings::Width);
    dealOn(heightList_, &Settings::Height);

    connect(startButton_, &QPushButton::clicked, this, [this] {
        Deal(play_);
        boardView_->ShowChanges();
    });
    connect(endButton_, &QPushButton::clicked, this, &QWidget::close);

    // Enter presses the default button, START, unless a button has the focus: then that one.
    // Escape presses END wherever the focus is.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            (focused ? focused : startButton_)->click();
        });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, endButton_,
            &QPushButton::click);

    // F1 shows the help beside the board, made once; the game and a held tile stay as they are.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        auto* help = findChild<HelpWindow*>();
        if (!help) help = new HelpWindow(this);
        help->ShowBeside(this);
    });

    // Undo and redo work wherever the focus is in the window.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this), &QShortcut::activated, this,
            [this] { UndoOrRedo(&Undo); });
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this] { UndoOrRedo(&Redo); });
    }
}

void MainWindow::UndoOrRedo(bool (*step)(Play&)) {
    if (!step(play_)) return;
    // Undoing a deal brings back the lists that dealt the board it returns to.
    ShowLists(play_.game.Lists);
    boardView_->ShowChanges();
}

void MainWindow::UseTileSheet(int position) {
    // A tile set is decoded when it is first shown, not at start-up.
    const auto set = static_cast<size_t>(position);
    if (set < sheets_.size() && sheets_[set].isNull()) {
        sheets_[set] = LoadTileSheet(position, surface_->Image().devicePixelRatio());
    }
}

void MainWindow::MatchScreenDensity() {
    if (!surface_->SetDevicePixelRatio(devicePixelRatioF())) return;
    for (QImage& sheet : sheets_)
        sheet = QImage();
    UseTileSheet(play_.game.State.Theme);
    RepaintBoard(play_);
    boardView_->ShowChanges();
}

void MainWindow::ShowLists(const Settings& lists) {
    UseTileSheet(lists.TileSet);
    const std::pair<QComboBox*, int16_t> positions[] = {{tileSetList_, lists.TileSet},
                                                        {numbersList_, lists.Numbers},
                                                        {widthList_, lists.Width},
                                                        {heightList_, lists.Height}};
    for (const auto& [list, position] : positions) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(position);
    }
}

void MainWindow::Load() {
    show();
    // The board was made for the primary screen; the window may have opened on another.
    MatchScreenDensity();
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::MatchScreenDensity);
    boardView_->setFocus();
    if (!RestoreGame()) {
        ShowLists(kDefaultSettings);
        play_.game.Start(kDefaultSettings, random_);
        RepaintBoard(play_);
    }
    boardView_->ShowChanges();
    loaded_ = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    for (QComboBox* list : {tileSetList_, numbersList_, widthList_, heightList_}) {
        if (watched == list && event->type() == QEvent::Wheel && !list->hasFocus()) {
            event->accept();
            return true;
        }
        // The list's own handling closes it on the key press; claiming the key first keeps
        // the shortcut from seeing it.
        if (event->type() == QEvent::ShortcutOverride && watched == list->view() &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel) &&
            list->view()->isVisible()) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Unload(SaveFailureReport::AskPlayer);
    event->accept();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Until the window manager has framed the window its frame's size is a guess: once framed,
    // the saved place is checked against the screens again with the real one.
    if (savedCorner_ && frameGeometry().size() != size()) {
        PlaceFrame();
        savedCorner_.reset();
    }
    lastPlace_ = PlaceInTwips();
}

void MainWindow::PlaceFrame() {
    const QRect frame = frameGeometry();
    const int titleHeight =
        geometry().top() > frame.top() ? geometry().top() - frame.top() : kTitleBarPixels;
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens.push_back(s->availableGeometry());
    const QPoint corner = PlaceOnScreens(*savedCorner_, frame.size(), titleHeight, screens);
    if (corner != frame.topLeft()) windowHandle()->setFramePosition(corner);
}

void MainWindow::Unload(SaveFailureReport report) {
    if (unloaded_) return;
    unloaded_ = true;
    PutBackHeldTile(play_);
    if (isMinimized()) showNormal();
    lastPlace_ = PlaceInTwips();
    SaveGame(play_.game.State, lastPlace_, report);
}

void MainWindow::SaveCopy() {
    BoardState board = play_.game.State;
    PutBack(board);
    SaveGame(board, lastPlace_, SaveFailureReport::ToStderr);
}

void MainWindow::SaveBeforeExit() {
    if (unloaded_) return;
    unloaded_ = true;
    SaveCopy();
}

int MainWindow::TwipsPerPixel() const {
    const QScreen* s = screen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return std::max(1, RoundHalfEven(1440.0 / dpi).value_or(15));
}

bool MainWindow::RestoreGame() {
    if (files_.ProgramFolder.empty()) return false;
    savePaths_ = files_.Paths ? *files_.Paths
                              : ChooseSavePaths(files_.ProgramFolder, SaveEnvironmentOfProcess());
    const std::optional<SavedGame> saved = tessaly::RestoreGame(savePaths_, std::cerr);
    if (!saved) return false;
    const std::optional<BoardState> board = BoardOf(*saved);
    if (!board) return false;

    // The file keeps the outer corner, and so it is put back: the frame, not the client area,
    // goes to the saved place, and the window stays put from one run to the next.
    lastPlace_ = QPoint(saved->Left, saved->Top);
    if (CanPlaceWindows()) {
        const double twips = TwipsPerPixel();
        savedCorner_ = QPoint(RoundHalfEven(saved->Left / twips).value_or(0),
                              RoundHalfEven(saved->Top / twips).value_or(0));
        PlaceFrame();
    }
    ShowLists(saved->Lists);
    Show(play_, play_.game.Restore(*board, saved->Lists));
    return true;
}

QPoint MainWindow::PlaceInTwips() const {
    if (!CanPlaceWindows()) return lastPlace_;
    // pos() is the outer corner, frame included, which is what the file keeps.
    return pos() * TwipsPerPixel();
}

bool MainWindow::SaveGame(SaveFailureReport report) {
    return SaveGame(play_.game.State, PlaceInTwips(), report);
}

bool MainWindow::SaveGame(const BoardState& board, QPoint placeInTwips, SaveFailureReport report) {
    // Before start-up has restored or dealt a game there is nothing to save, and a file that
    // is there must not be overwritten with an empty board.
    if (files_.ProgramFolder.empty() || !loaded_) return false;
    const SavedGame game = SavedGameOf(board, placeInTwips.x(), placeInTwips.y(), play_.game.Lists);
    for (;;) {
        const SaveOutcome outcome = tessaly::SaveGame(game, random_, savePaths_);
        if (outcome.Saved()) {
            if (!outcome.Reason.empty()) {
                std::fprintf(stderr, "tessaly: %s; saved to %s instead\n", outcome.Reason.c_str(),
                             outcome.SavedTo->c_str());
            }
            return true;
        }
        std::fputs(FailedSaveLines(outcome.Reason).c_str(), stderr);
        if (report == SaveFailureReport::ToStderr ||
            AskAfterFailedSave(this, outcome.Reason) == AfterFailedSave::Discard) {
            return false;
        }
    }
}

}  // namespace tessaly
