#!/usr/bin/env bash
# Starts the built game under a private X server from an empty folder (so no saved game is
# found), checks its window and board with a screenshot, and closes it with Escape.
set -euo pipefail
game=$1
check=$2
work=$(mktemp -d)
display=''
xvfb=''
cleanup() {
    [[ -n ${app:-} ]] && kill "$app" 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display itself and tells its number, so parallel runs never collide.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
[[ $display != : ]] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=$display
# The system's D-Bus library keeps a buffer to the end: not the game's leak to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export XDG_RUNTIME_DIR=$work XDG_STATE_HOME=$work/state
cp "$game" "$work/tessaly"
QT_QPA_PLATFORM=xcb "$work/tessaly" &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tessaly$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
w=$WIDTH h=$HEIGHT
echo "window $win: ${w}x${h}"
[[ $w == 452 && $h == 500 ]] || { echo "inner size ${w}x${h}, expected 452x500"; exit 1; }
import -window "$win" "png:$work/shot.png"
QT_QPA_PLATFORM=offscreen "$check" "$work/shot.png"
xdotool windowfocus --sync "$win" key Escape
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "Escape did not close the window"; exit 1; fi
wait "$app" || { echo "the game exited with an error"; exit 1; }
app=''
[[ -f $work/Tessaly.dat ]] || { echo "no game was saved on close"; exit 1; }
echo "closed by Escape, game saved"
