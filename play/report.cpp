#include "play/report.h"

namespace tessaly {

Report Reported(Operation operation, Change change, GameBefore before, const BoardState& after) {
    Report report;
    report.Did = operation;
    report.Board = change;
    if (change == Change::None) return report;
    const BoardState& was = before.Board;
    if (was.Kind != after.Kind || was.Num != after.Num) {
        for (int y = 0; y < kBoardCells; ++y) {
            for (int x = 0; x < kBoardCells; ++x) {
                if (was.Kind(x, y) != after.Kind(x, y) || was.Num(x, y) != after.Num(x, y))
                    report.Changed.Add(x, y);
            }
        }
    }
    report.Before = std::move(before);
    return report;
}

}  // namespace tessaly
