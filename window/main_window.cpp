#include "window/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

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

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent),
      surface_(std::make_unique<QtSurface>(sheets_, ScreenPixelRatio())),
      random_(Random::SeededFromClock()),
      play_(random_) {
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(LoadWindowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The board is wider than the settings row, so the window is as wide as the board.
    setFixedSize(std::max(BoardView::kSide, SettingsRow::kWidth), kBoardTop + BoardView::kSide);

    settingsRow_ = new SettingsRow(this);
    settingsRow_->move((width() - SettingsRow::kWidth) / 2, 0);
    // The board stands alone in a sheet, which screen readers take for a spreadsheet.
    auto* sheet = new BoardSheet(this);
    sheet->setGeometry(0, kBoardTop, BoardView::kSide, BoardView::kSide);
    boardView_ = new BoardView(play_, *surface_, sheet);
    boardView_->setGeometry(0, 0, BoardView::kSide, BoardView::kSide);
    speech_ = new Speech(this);
    boardView_->SpeakThrough(speech_);
    setTabOrder(settingsRow_->EndButton(), boardView_);

    connect(settingsRow_, &SettingsRow::Chosen, this, &MainWindow::Choose);
    connect(settingsRow_->StartButton(), &QPushButton::clicked, this,
            [this] { boardView_->Show(Deal(play_)); });
    connect(settingsRow_->EndButton(), &QPushButton::clicked, this, &QWidget::close);
    MakeActions();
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
        connect(action, &QAction::triggered, this, [this, what = key.Action] { Trigger(what); });
        if (key.Action == WindowAction::Undo) undoAction_ = action;
        if (key.Action == WindowAction::Redo) redoAction_ = action;
    }
    boardView_->FollowHistoryWith(undoAction_, redoAction_);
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
    if (set < sheets_.size() && sheets_[set].isNull()) {
        sheets_[set] = LoadTileSheet(position, surface_->Image().devicePixelRatio());
    }
}

void MainWindow::MatchScreenDensity() {
    if (!surface_->SetDevicePixelRatio(devicePixelRatioF())) return;
    for (QImage& sheet : sheets_)
        sheet = QImage();
    UseTileSheet(play_.Board().Theme);
    boardView_->Show(RepaintBoard(play_));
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
