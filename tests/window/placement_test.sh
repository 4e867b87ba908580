#!/usr/bin/env bash
# Under a real window manager (openbox, on Xvfb): ten runs of the built game, each started and
# closed, leave the saved position as it was; a position saved on a larger screen, or left of
# and above every screen, comes back with the window on the screen; a visible one comes back
# exactly as saved, and once the player moves it from there it stays where it was moved.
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

# The frame round the game's window: its corner and size in frame_x, frame_y, frame_w, frame_h.
# False until openbox has framed the window.
read_frame() {
    local info ax ay rx ry
    xwininfo -tree -id "$win" 2>/dev/null | grep -q 'Parent window id: .*(the root window)' &&
        return 1
    info=$(xwininfo -id "$win" 2>/dev/null) || return 1
    ax=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    ay=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    rx=$(sed -n 's/.*Relative upper-left X: *//p' <<<"$info")
    ry=$(sed -n 's/.*Relative upper-left Y: *//p' <<<"$info")
    frame_x=$((ax - rx)) frame_y=$((ay - ry))
    frame_w=$(sed -n 's/.*Width: *//p' <<<"$info") frame_h=$(sed -n 's/.*Height: *//p' <<<"$info")
    frame_w=$((frame_w + 2 * rx)) frame_h=$((frame_h + ry + rx))
}
frame_at() { read_frame && [[ $frame_x,$frame_y == "$1" ]]; }
frame_on_screen() {
    read_frame && ((frame_x >= 0 && frame_y >= 0 && frame_x + frame_w <= 1280 &&
        frame_y + frame_h <= 1024))
}
frame_moved_from() { read_frame && [[ $frame_x,$frame_y != "$1" ]]; }

# Starts the game and waits until its window shows the board and its frame is placed as $1 says:
# at a corner "x,y", "on-screen", or anywhere once framed ("framed"). False, the frame as it
# stood in frame_*, when that does not come within 10 s.
start_placed() {
    start_game
    case $1 in
        framed) poll 10 read_frame ;;
        on-screen) poll 10 frame_on_screen ;;
        *) poll 10 frame_at "$1" ;;
    esac
}

close_game() {
    xdotool windowactivate --sync "$win" key Escape
    ended_within "$app" 10 || { echo "Escape did not close the game"; exit 1; }
    game_ended "$app"
    [[ $status == 0 ]] || { echo "the game exited with status $status"; exit 1; }
    app=''
}

# One run: start, wait until the frame is placed as $1 says (see start_placed), close it with
# Escape.
run_once() {
    start_placed "$1" || fail "the frame came to $frame_x,$frame_y, not $1"
    close_game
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

run_once framed
first=$(saved_place)
first_frame=$frame_x,$frame_y
echo "first run placed the frame at $first_frame: saved $first"
for cycle in $(seq 10); do
    run_once "$first_frame"
    [[ $(saved_place) == "$first" ]] || fail "run $cycle saved $(saved_place), not $first"
done
echo "ten runs: saved $(saved_place)"

# A visible place is used exactly: 3000, 1500 twips is 200, 100 pixels at 15 twips a pixel.
save_place 3000 1500
run_once 200,100
[[ $(saved_place) == 3000,1500 ]] || fail "3000,1500 was saved as $(saved_place)"
echo "3000,1500 came back at $frame_x,$frame_y and was saved as $(saved_place)"

# After a restore, the window the player moves stays where it was moved, and is saved there.
start_placed 200,100 || fail "3000,1500 came back at $frame_x,$frame_y"
xdotool windowmove --sync "$win" 400 300
poll 10 frame_moved_from 200,100 ||
    fail "moved to 400,300 after its restore, the window is at $frame_x,$frame_y"
moved=$frame_x,$frame_y
# Once the game has answered a key (the tile set B, shown) it has seen the move; once openbox
# has gone to the next desktop and back it has done whatever the game asked of it before.
xdotool windowactivate --sync "$win" key alt+t Down
"$tools/screen-check" --wait-board "$win" 1
on_desktop() { [[ $(xdotool get_desktop) == "$1" ]]; }
for desktop in 1 0; do
    xdotool set_desktop "$desktop"
    poll 10 on_desktop "$desktop" || fail "openbox did not go to desktop $desktop"
done
read_frame
[[ $frame_x,$frame_y == "$moved" ]] || fail "moved to $moved, the window went back to $frame_x,$frame_y"
close_game
[[ $(saved_place) == "$((15 * ${moved%,*})),$((15 * ${moved#*,}))" ]] ||
    fail "moved to $moved, the window was saved at $(saved_place)"
echo "moved after its restore to $moved, the window stayed there and was saved as $(saved_place)"

# Off every screen: past its right and bottom (as from a larger screen), left of and above it.
for place in 30000,22500 -30000,-22500 -15000,3000 6000,-6000; do
    save_place "${place%,*}" "${place#*,}"
    run_once on-screen
    echo "$place came back on the screen at $frame_x,$frame_y"
done
[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
