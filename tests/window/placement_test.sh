#!/usr/bin/env bash
# Under a real window manager (openbox, on Xvfb): ten runs of the built game, each started and
# closed, leave the saved position as it was; a position saved on a larger screen, or left of
# and above every screen, comes back with the window on the screen; a visible one comes back
# exactly as saved.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
app=''
cleanup() {
    [[ -n $app ]] && kill -KILL "$app" 2>/dev/null || true
    end_session
}
trap cleanup EXIT
game_environment
export HOME=$work  # openbox's own settings and cache stay in here
copy_game "$game"

start_xvfb 1280x1024x24
start_openbox

# One run: start, wait until the window is mapped and framed, note the frame's corner in
# `frame_x frame_y`, close it with Escape.
run_once() {
    (cd "$work/game" && exec ./tessaly) &
    app=$!
    win=$(game_window)
    [[ -n $win ]] || { echo "no window"; exit 1; }
    sleep 1
    local info
    info=$(xwininfo -id "$win")
    local ax ay rx ry
    ax=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    ay=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    rx=$(sed -n 's/.*Relative upper-left X: *//p' <<<"$info")
    ry=$(sed -n 's/.*Relative upper-left Y: *//p' <<<"$info")
    frame_x=$((ax - rx)) frame_y=$((ay - ry))
    frame_w=$(sed -n 's/.*Width: *//p' <<<"$info") frame_h=$(sed -n 's/.*Height: *//p' <<<"$info")
    frame_w=$((frame_w + 2 * rx)) frame_h=$((frame_h + ry + rx))
    xdotool windowactivate --sync "$win" key Escape
    ended_within "$app" 10 || { echo "Escape did not close the game"; exit 1; }
    wait "$app" || { echo "the game exited with an error"; exit 1; }
    app=''
}

saved_place() {
    saved_line "$saved" 1 | cut -d, -f 1-2
}

# Replaces the saved position (in twips) and keeps the rest of the file.
save_place() {
    local rest
    rest=$(saved_line "$saved" 1 | cut -d, -f 3-)
    { printf '%s,%s,%s\r\n' "$1" "$2" "$rest"; tail -n +2 "$saved"; } >"$work/edited"
    mv "$work/edited" "$saved"
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

run_once
first=$(saved_place)
echo "first run placed the frame at $frame_x,$frame_y: saved $first"
for cycle in $(seq 10); do
    run_once
    [[ $(saved_place) == "$first" ]] || fail "run $cycle saved $(saved_place), not $first"
done
echo "ten runs: saved $(saved_place)"

# A visible place is used exactly: 3000, 1500 twips is 200, 100 pixels at 15 twips a pixel.
save_place 3000 1500
run_once
[[ $frame_x,$frame_y == 200,100 ]] || fail "3000,1500 came back at $frame_x,$frame_y"
[[ $(saved_place) == 3000,1500 ]] || fail "3000,1500 was saved as $(saved_place)"
echo "3000,1500 came back at $frame_x,$frame_y and was saved as $(saved_place)"

# Off every screen: past its right and bottom (as from a larger screen), left of and above it.
for place in 30000,22500 -30000,-22500 -15000,3000 6000,-6000; do
    save_place "${place%,*}" "${place#*,}"
    run_once
    if ((frame_x < 0 || frame_y < 0 || frame_x + frame_w > 1280 || frame_y + frame_h > 1024)); then
        fail "$place came back at $frame_x,$frame_y, ${frame_w}x$frame_h, off the 1280x1024 screen"
    else
        echo "$place came back on the screen at $frame_x,$frame_y"
    fi
done
[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
