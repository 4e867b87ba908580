#pragma once

#include "platform/surface.h"
#include "play/play.h"
#include "play/report.h"
#include "view/draw_state.h"

namespace tessaly::test {

// The board's picture as the window keeps it, without a window: each report of play taken to the
// redraw rule, which draws on `surface` just what differs from what the picture shows.
class ShownPicture {
  public:
    explicit ShownPicture(Surface& surface) : surface_(surface) {}

    void Show(const Play& play, const Report& report) {
        if (report.Afresh) shown_.Forget();
        Redraw(surface_, shown_, play.Picture());
    }
    // What the picture shows, the held tile and the ring over it included.
    const DrawState& Shown() const { return shown_; }

  private:
    Surface& surface_;
    DrawState shown_;
};

}  // namespace tessaly::test
