#!/usr/bin/env bash
# Starts the built game under a private X server from an empty folder (so no saved game is
# found), checks its window and board with a screenshot, and closes it with Escape.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
app=''
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null || true
    end_session
}
trap cleanup EXIT
game_environment
start_xvfb
copy_game "$game"
start_game
eval "$(xdotool getwindowgeometry --shell "$win")"
w=$WIDTH h=$HEIGHT
echo "window $win: ${w}x${h}"
[[ $w == 452 && $h == 500 ]] || { echo "inner size ${w}x${h}, expected 452x500"; exit 1; }
import -window "$win" "png:$work/shot.png"
"$tools/screen-check" "$work/shot.png"
xdotool windowfocus --sync "$win" key Escape
ended_within "$app" 10 || { echo "Escape did not close the window"; exit 1; }
game_ended "$app"
[[ $status == 0 ]] || { echo "the game exited with status $status"; exit 1; }
app=''
[[ -f $saved ]] || { echo "no game was saved on close"; exit 1; }
echo "closed by Escape, game saved"
