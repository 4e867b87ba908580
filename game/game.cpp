#include "game/game.h"

#include "game/arrangement_moves.h"
#include "game/board_check.h"
#include "game/puzzle.h"

namespace tessaly {
namespace {

// The tile set is no part of a step: two games that differ only in it are the same.
bool SameExceptTileSet(Snapshot a, const Snapshot& b) {
    a.Board.Theme = b.Board.Theme;
    a.Lists.TileSet = b.Lists.TileSet;
    return a == b;
}

}  // namespace

Snapshot Game::Now() const {
    Snapshot now{state_, lists_};
    now.Board.Held.reset();
    now.Board.HeldFrom = {};
    return now;
}

void Game::Apply(const Snapshot& s) {
    // The step comes back exactly as it was left, tallies and rating included: checking it again
    // would solve a board that play had left unsolved (a 0 tile lifted off a solved board) and
    // tidy away a tile parked beside a board that was solved by its deal.
    const int16_t theme = state_.Theme;
    const int16_t tileSet = lists_.TileSet;
    state_ = s.Board;
    state_.Theme = theme;
    lists_ = s.Lists;
    lists_.TileSet = tileSet;
}

void Game::Start(const Settings& lists, RandomSource& random) {
    history_.Clear();
    beforeLift_.reset();
    lists_ = lists;
    state_.Theme = lists.TileSet;
    NewGame(state_, lists_, random);
}

Change Game::Restore(const BoardState& board, const Settings& lists) {
    history_.Clear();
    beforeLift_.reset();
    state_ = board;
    state_.Held.reset();
    state_.Theme = lists.TileSet;
    lists_ = lists;
    CheckBoard(state_);
    return Change::Checked;
}

void Game::RecordDeal() {
    // A tile in the air belongs to the board it was lifted from.
    history_.Record(beforeLift_ ? *beforeLift_ : Now());
}

void Game::KeepCarriedTile() {
    if (!state_.Held) return;
    // The new board the tile belongs to holds it where putting it back puts it, so that undo
    // never takes it off the board.
    Snapshot rest{state_, lists_};
    tessaly::PutBack(rest.Board);
    rest.Board.Held.reset();
    rest.Board.HeldFrom = {};
    beforeLift_ = rest;
}

Change Game::Deal(RandomSource& random) {
    RecordDeal();
    NewGame(state_, lists_, random);
    // A tile held through the deal stays held; it will be one tile more on the new board.
    KeepCarriedTile();
    return Change::Checked;
}

Change Game::DealWith(const Settings& lists, RandomSource& random) {
    RecordDeal();
    lists_ = lists;
    NewGame(state_, lists_, random);
    KeepCarriedTile();
    return Change::Checked;
}

Change Game::DealIfSolved(RandomSource& random) {
    if (state_.Result == Rating::None) return Change::None;
    return Deal(random);
}

void Game::ChooseTileSet(int16_t position) {
    lists_.TileSet = position;
    state_.Theme = position;
}

Change Game::Lift(int x, int y) {
    const Snapshot before = Now();
    const Change change = tessaly::Lift(state_, x, y);
    if (change != Change::None) beforeLift_ = before;
    return change;
}

Change Game::Drop(int x, int y) {
    const Change change = tessaly::Drop(state_, x, y);
    if (change == Change::None) return change;
    // A tile put down where it was lifted from leaves the game as it was: no step.
    if (beforeLift_ && !SameExceptTileSet(Now(), *beforeLift_)) history_.Record(*beforeLift_);
    beforeLift_.reset();
    return change;
}

Change Game::PutBack() {
    const std::optional<Cell> to = PutBackCell(state_);
    if (!to) return Change::None;
    return Drop(to->X, to->Y);
}

Change Game::Arrange(const Arrangement& a) {
    if (state_.Held) return Change::None;
    const Snapshot before = Now();
    const Change change = ApplyArrangement(state_, a);
    if (change != Change::None && !SameExceptTileSet(Now(), before)) history_.Record(before);
    return change;
}

Change Game::Undo() {
    if (state_.Held) return PutBack();
    const std::optional<Snapshot> previous = history_.Undo(Now());
    if (!previous) return Change::None;
    Apply(*previous);
    return Change::Checked;
}

Change Game::Redo() {
    if (state_.Held) return PutBack();
    const std::optional<Snapshot> next = history_.Redo(Now());
    if (!next) return Change::None;
    Apply(*next);
    return Change::Checked;
}

}  // namespace tessaly
