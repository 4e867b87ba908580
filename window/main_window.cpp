#include "window/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/qt/desktop.h"
#include "platform/qt/text.h"
#include "platform/qt/tile_sheets.h"
#include "platform/translation.h"
#include "play/hint.h"
#include "window/board_accessibility.h"
#include "window/help_window.h"
#include "window/speech.h"

namespace tessaly {

namespace {

// The board lies below the settings row.
constexpr int kBoardTop = 48;

qreal ScreenPixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The view the player chose, as the settings file gives it; a file that cannot be read or says
// something odd gives the default and a line on stderr.
ReadChoices ReadView(const QString& file) {
    if (file.isEmpty()) return {};
    return ReadViewChoices(file, std::cerr);
}

// Where a zoomed window has the board: below the row, on a whole device pixel, so that the
// picture is copied there as it stands.
int BoardTopAt(double desktop, double zoom) {
    auto top = static_cast<int>(std::lround(kBoardTop * zoom));
    for (int tries = 0; tries < 64; ++tries, ++top) {
        const double device = top * desktop;
        if (std::abs(device - std::round(device)) < 1e-9) break;
    }
    return top;
}

QSize WindowSizeAt(double desktop, double zoom) {
    const BoardScale scale{desktop, zoom};
    const int row = static_cast<int>(std::lround(SettingsRow::kWidth * zoom));
    return {std::max(scale.Side(), row), BoardTopAt(desktop, zoom) + scale.Side()};
}

}  // namespace

MainWindow::MainWindow(QString viewSettings, QWidget* parent)
    : QWidget(parent),
      viewSettings_(std::move(viewSettings)),
      random_(Random::SeededFromClock()),
      play_(random_) {
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(LoadWindowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const ReadChoices view = ReadView(viewSettings_);
    viewWritable_ = view.Writable;
    highContrast_ = view.Choices.HighContrast;
    // Shown first at a zoom the screen holds, its frame reckoned once it has one (Load).
    wantedZoom_ = view.Choices.Zoom;
    zoom_ = LargestZoomShown(wantedZoom_);
    surfaces_.push_back(std::make_unique<SurfaceAtRatio>(ScreenPixelRatio() * zoom_));
    settingsRow_ = new SettingsRow(this);
    // The board stands alone in a sheet, which screen readers take for a spreadsheet.
    boardSheet_ = new BoardSheet(this);
    boardView_ = new BoardView(play_, Surface(), boardSheet_);
    speech_ = new Speech(this);
    boardView_->SpeakThrough(speech_);
    // The board is wider than the settings row, so the window is as wide as the board.
    LayOut();
    setTabOrder(settingsRow_->EndButton(), boardView_);

    connect(settingsRow_, &SettingsRow::Chosen, this, &MainWindow::Choose);
    connect(settingsRow_->StartButton(), &QPushButton::clicked, this,
            [this] { boardView_->Show(Deal(play_)); });
    connect(settingsRow_->EndButton(), &QPushButton::clicked, this, &QWidget::close);
    MakeActions();
    MakeMenu();
    if (highContrast_) boardView_->UseNumberStyle(NumberStyle::HighContrast);
}

MainWindow::~MainWindow() {
    // The board shows the play and the surface, which go before the window's children do.
    delete boardView_;
}

void MainWindow::MakeActions() {
    // Each works wherever the focus is in the window.
    for (const KeyAction& key : KeyActions()) {
        if (key.Action == WindowAction::None) continue;
        auto* action = new QAction(ActionText(key), this);
        action->setObjectName(QString::fromLatin1(key.Name));
        if (!key.ReaderFirst) action->setShortcuts(key.Shortcuts);
        // TRANSLATORS: an action's tooltip: %1 its name ("Undo"), %2 its keys ("Ctrl+Z").
        action->setToolTip(ToQString(_("%1 (%2)")).arg(action->text(), KeyNames(key)));
        addAction(action);
        if (key.Action == WindowAction::Contrast) {
            action->setCheckable(true);
            action->setChecked(highContrast_);
        }
        connect(action, &QAction::triggered, this, [this, what = key.Action] { Trigger(what); });
        if (key.Action == WindowAction::Undo) undoAction_ = action;
        if (key.Action == WindowAction::Redo) redoAction_ = action;
        actions_.emplace_back(key.Action, action);
    }
    boardView_->FollowHistoryWith(undoAction_, redoAction_);
    // TRANSLATORS: the menu's last item, which opens a small box with the version and licence.
    aboutAction_ = new QAction(ToQString(C_("action", "About Tessaly")), this);
    aboutAction_->setObjectName(QStringLiteral("aboutAction"));
    connect(aboutAction_, &QAction::triggered, this, [this] { ShowAbout(this); });
}

void MainWindow::MakeMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("gameMenu"));
    const auto add = [this](WindowAction which) {
        for (const auto& [action, made] : actions_) {
            if (action != which) continue;
            menu_->addAction(made);
            // Some desktops have Qt leave keys out of context menus; this one is there to teach
            // them.
            made->setShortcutVisibleInContextMenu(true);
        }
    };
    using enum WindowAction;
    for (const WindowAction which : {Undo, Redo, Hint, Solve})
        add(which);
    menu_->addSeparator();
    for (const WindowAction which : {ZoomIn, ZoomOut, ZoomReset, Contrast})
        add(which);
    menu_->addSeparator();
    add(Help);
    menu_->addAction(aboutAction_);
    // The child widgets of the settings row keep a right click to themselves (a list takes it
    // for its own menu): the window asks them first.
    settingsRow_->installEventFilter(this);
    for (QWidget* control : settingsRow_->findChildren<QWidget*>())
        control->installEventFilter(this);
}

void MainWindow::OpenMenu(const QPoint& global) {
    menu_->popup(global);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard (the board passes it on) at the control with the focus; from the mouse
    // where it was clicked.
    if (event->reason() == QContextMenuEvent::Mouse) {
        OpenMenu(event->globalPos());
    } else {
        OpenMenuAtFocus();
    }
    event->accept();
}

void MainWindow::OpenMenuAtFocus() {
    // Below the focused control's top edge, no lower than the settings row is high.
    const QWidget* at = focusWidget() ? focusWidget() : this;
    OpenMenu(at->mapToGlobal(QPoint(0, std::min(at->height(), settingsRow_->height()))));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::Trigger(WindowAction action) {
    switch (action) {
        case WindowAction::Start: {
            // The default button, START, unless a button has the focus: then that one.
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            (focused ? focused : settingsRow_->StartButton())->click();
            return;
        }
        case WindowAction::End:
            settingsRow_->EndButton()->click();
            return;
        case WindowAction::Undo:
        case WindowAction::Redo: {
            const Report report = action == WindowAction::Undo ? Undo(play_) : Redo(play_);
            // Undoing a deal brings back the lists that dealt the board it returns to.
            if (report.Board != Change::None) ShowLists(play_.Lists());
            boardView_->Show(report);
            return;
        }
        case WindowAction::Hint:
            boardView_->Show(Hint(play_));
            return;
        case WindowAction::Solve:
            AskToSolve();
            return;
        case WindowAction::Help: {
            // Beside the board, made once; the game and a held tile stay as they are.
            auto* help = findChild<HelpWindow*>();
            if (!help) help = new HelpWindow(this);
            help->ShowBeside(this);
            return;
        }
        case WindowAction::ZoomIn:
            StepZoom(1);
            return;
        case WindowAction::ZoomOut:
            StepZoom(-1);
            return;
        case WindowAction::ZoomReset:
            ZoomTo(kZoomSteps.front());
            return;
        case WindowAction::Contrast:
            UseHighContrast(!highContrast_);
            return;
        case WindowAction::Menu:
            OpenMenuAtFocus();
            return;
        case WindowAction::None:
            return;
    }
}

void MainWindow::AskToSolve() {
    if (!CanSolve(play_)) return;
    // TRANSLATORS: the title of the question that Solve (Ctrl+Shift+H) asks first.
    auto* question = new QMessageBox(QMessageBox::Question, ToQString(C_("title", "Solve")),
                                     ToQString(_("Solve the puzzle?")),
                                     QMessageBox::Yes | QMessageBox::No, this);
    question->setObjectName(QStringLiteral("solveQuestion"));
    question->setInformativeText(
        ToQString(_("Every tile goes where a solution has it. Ctrl+Z takes it back.")));
    question->setDefaultButton(QMessageBox::Yes);
    question->setEscapeButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // Answered later, not in a loop of its own: the game may end while it is open, and then it
    // is saved as it stands and nothing is solved.
    connect(question, &QMessageBox::finished, this, [this](int answer) {
        if (answer != QMessageBox::Yes || ended_) return;
        boardView_->Show(SolveBoard(play_));
    });
    question->open();
}

void MainWindow::Choose(SettingsList list, int16_t position) {
    if (list == SettingsList::TileSet) {
        UseTileSheet(position);
        boardView_->Show(ChooseTileSet(play_, position));
        return;
    }
    constexpr int16_t Settings::*kFields[] = {&Settings::TileSet, &Settings::Numbers,
                                              &Settings::Width, &Settings::Height};
    Settings lists = play_.Lists();
    lists.*kFields[static_cast<int>(list)] = position;
    boardView_->Show(DealWith(play_, lists));
}

void MainWindow::UseTileSheet(int position) {
    // A tile set is decoded when it is first shown, not at start-up.
    const auto set = static_cast<size_t>(position);
    TileSheetImages& sheets = Sheets();
    if (set < sheets.size() && sheets[set].isNull()) {
        sheets[set] = LoadTileSheet(position, Surface().Image().devicePixelRatio());
    }
}

void MainWindow::MatchScreenDensity() {
    // The zoom the player chose, or the largest step below it that this screen holds.
    zoom_ = LargestZoomShown(wantedZoom_);
    frame_ = frameGeometry().size() - size();
    if (boardView_->Scale().Desktop != devicePixelRatioF() || boardView_->Scale().Zoom != zoom_)
        LayOut();
    const double ratio = boardView_->Scale().Ratio();
    if (Surface().Image().devicePixelRatio() == ratio) return;
    // The surface of that ratio, as it was left when last in use, or a new one.
    auto kept = std::find_if(surfaces_.begin(), surfaces_.end(), [ratio](const auto& at) {
        return at->surface.Image().devicePixelRatio() == ratio;
    });
    std::unique_ptr<SurfaceAtRatio> next;
    if (kept != surfaces_.end()) {
        next = std::move(*kept);
        surfaces_.erase(kept);
    } else {
        next = std::make_unique<SurfaceAtRatio>(ratio);
    }
    surfaces_.insert(surfaces_.begin(), std::move(next));
    if (surfaces_.size() > kSurfacesKept) surfaces_.pop_back();
    UseTileSheet(play_.Board().Theme);
    boardView_->UseSurface(Surface(), surfaces_.front()->shown);
}

void MainWindow::LayOut() {
    const double desktop = devicePixelRatioF();
    boardView_->SetScale(BoardScale{desktop, zoom_});
    settingsRow_->SetZoom(zoom_);
    const QSize size = WindowSizeAt(desktop, zoom_);
    setFixedSize(size);
    settingsRow_->move((size.width() - settingsRow_->width()) / 2, 0);
    boardSheet_->setGeometry(QRect(QPoint(0, BoardTopAt(desktop, zoom_)), boardView_->size()));
    boardView_->move(0, 0);
}

QSize MainWindow::FrameSizeAt(double zoom) const {
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize();
    return WindowSizeAt(devicePixelRatioF(), zoom) + frame;
}

double MainWindow::LargestZoomShown(double wanted) const {
    const QScreen* s = screen();
    if (!s) return 1;
    const QSize room = s->availableGeometry().size();
    double zoom = kZoomSteps.front();
    for (const double step : kZoomSteps) {
        const QSize size = FrameSizeAt(step);
        if (step <= wanted && size.width() <= room.width() && size.height() <= room.height())
            zoom = step;
    }
    return zoom;
}

void MainWindow::KeepOnScreen(const std::function<void()>& resize) {
    const QPoint corner = pos();
    resize();
    // The outer corner stays; a window that would now reach past the screen comes back onto it.
    if (!CanPlaceWindows() || !isVisible() || !screen()) return;
    const QRect room = screen()->availableGeometry();
    const QSize size = FrameSizeAt(zoom_);
    QPoint to = corner;
    to.setX(std::max(room.left(), std::min(to.x(), room.right() + 1 - size.width())));
    to.setY(std::max(room.top(), std::min(to.y(), room.bottom() + 1 - size.height())));
    if (to != pos()) move(to);
}

void MainWindow::StepZoom(int steps) {
    auto at = std::find(kZoomSteps.begin(), kZoomSteps.end(), zoom_) - kZoomSteps.begin();
    at = std::clamp<std::ptrdiff_t>(at + steps, 0, std::ssize(kZoomSteps) - 1);
    ZoomTo(kZoomSteps[static_cast<size_t>(at)]);
}

void MainWindow::ZoomTo(double zoom) {
    zoom = LargestZoomShown(zoom);
    if (zoom == zoom_) return;
    wantedZoom_ = zoom;
    KeepOnScreen([this] { MatchScreenDensity(); });
    KeepView();
}

void MainWindow::UseHighContrast(bool on) {
    for (const auto& [action, made] : actions_) {
        if (action == WindowAction::Contrast) made->setChecked(on);
    }
    if (on == highContrast_) return;
    highContrast_ = on;
    boardView_->UseNumberStyle(on ? NumberStyle::HighContrast : NumberStyle::Plain);
    KeepView();
}

void MainWindow::KeepView() {
    if (viewSettings_.isEmpty()) return;
    if (!viewWritable_) {
        // TRANSLATORS: %1 is the settings file's path.
        std::cerr << "tessaly: "
                  << ToQString(_("%1 is not the game's own; the view is not kept there."))
                         .arg(viewSettings_)
                         .toStdString()
                  << '\n';
        return;
    }
    WriteViewChoices(viewSettings_, ViewChoices{wantedZoom_, highContrast_}, std::cerr);
}

void MainWindow::ShowLists(const Settings& lists) {
    UseTileSheet(lists.TileSet);
    settingsRow_->ShowLists(lists);
}

void MainWindow::Load() {
    show();
    // The board was made for the primary screen; the window may have opened on another.
    MatchScreenDensity();
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::MatchScreenDensity);
    boardView_->setFocus();
    if (const std::optional<KeptGame> kept = keeper_ ? keeper_->Restore() : std::nullopt) {
        lastPlace_ = kept->Place;
        ShowLists(kept->Lists);
        boardView_->Show(Resume(play_, kept->Board, kept->Lists));
    } else {
        ShowLists(kDefaultSettings);
        boardView_->Show(Begin(play_, kDefaultSettings));
    }
    loaded_ = true;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter is a screen reader's Where Am I. Qt gives the reader only 100 ms to claim a
    // key and then hands the key on to the window anyway, so a reader busy speaking would have it
    // deal a new puzzle: with assistive technology listening, keypad Enter is left to it.
    if (event->key() == Qt::Key_Enter && event->modifiers().testFlag(Qt::KeypadModifier) &&
        QAccessible::isActive()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key that no control took and no screen reader claimed: Enter, on either keyboard.
    const QKeySequence pressed(event->keyCombination().key() |
                               (event->modifiers() & ~Qt::KeypadModifier));
    if (const WindowAction action = ReaderFirstActionOf(pressed); action != WindowAction::None) {
        Trigger(action);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!keeper_) {
        if (!ended_) EndPlay();
        event->accept();
        return;
    }
    if (farewell_) {  // still saying so: it closes once the words were heard
        event->ignore();
        return;
    }
    // Asked about a failed save, the window stays open until the answer, whatever asks it to
    // close meanwhile; the answer closes it again.
    const bool endsHere = !ended_;
    if (!keeper_->MayClose()) {
        event->ignore();
        return;
    }
    // A close that ended the game says so, and goes once a screen reader has had the words; one
    // after the session's end or a question's answer goes at once.
    if (endsHere && QAccessible::isActive()) {
        farewell_ = true;
        event->ignore();
        const char* words = keeper_->SavedAtEnd()
                                // TRANSLATORS: said by a screen reader as the game closes,
                                // its game saved (END, Escape).
                                ? _("game saved, closing")
                                // TRANSLATORS: said as the game closes with its game not saved.
                                : _("closing");
        speech_->SayBeforeGoing(ToQString(words), [this] {
            farewell_ = false;
            close();
        });
        return;
    }
    event->accept();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager's frame is known only once it has framed the window: a zoom that the
    // screen then no longer holds goes down a step.
    if (loaded_ && frameGeometry().size() - size() != frame_ &&
        LargestZoomShown(wantedZoom_) != zoom_) {
        KeepOnScreen([this] { MatchScreenDensity(); });
    }
    lastPlace_ = Place();
}

KeptGame MainWindow::EndPlay() {
    ended_ = true;
    // The window is going: the tile goes back on the picture, and nothing of it is said.
    boardView_->Draw(PutBackHeldTile(play_));
    if (isMinimized()) showNormal();
    lastPlace_ = Place();
    return {play_.Board(), play_.Lists(), lastPlace_};
}

KeptGame MainWindow::LastKnownGame() const {
    BoardState board = play_.Board();
    PutBack(board);
    return {board, play_.Lists(), lastPlace_};
}

double MainWindow::DotsPerInch() const {
    const QScreen* s = screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

QPoint MainWindow::Place() const {
    // pos() is the outer corner, frame included, which is what the file keeps.
    return CanPlaceWindows() ? pos() : lastPlace_;
}

}  // namespace tessaly
