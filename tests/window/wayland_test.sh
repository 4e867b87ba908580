#!/usr/bin/env bash
# The built game as a native Wayland client, with no X server anywhere: sway's headless back end
# at output scale 2 is the compositor, wtype's virtual keyboard types, wayvnc's virtual pointer
# (driven over its Unix socket by rfb_pointer.py) is the mouse, grim takes the pictures. The
# first run must draw its board from the 2 x drawing; the second, from a saved place that no
# pixel round trip would keep, plays a move with the keys and one with the mouse and closes with
# Escape: both moves are saved, and the place as it was, since a Wayland client cannot place its
# window. sway refuses to run as root, so under root the session runs as an unprivileged user
# (setpriv).
set -euo pipefail
game=$1
tools=${TESSALY_TEST_TOOLS:-}
[[ -x $tools/screen-check ]] || { echo "missing: $tools/screen-check (set TESSALY_TEST_TOOLS)"; exit 1; }
python=/usr/bin/python3  # Debian's, which every user may run; not whatever python3 comes first
for tool in sway swaymsg wtype wayvnc grim "$python"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (see scripts/test-packages.txt)"; exit 1; }
done

work=$(mktemp -d /tmp/tessaly-wayland.XXXXXX)
sway_pid='' holder='' vnc='' app=''
cleanup() {
    local pid
    for pid in "$app" "$vnc" "$holder" "$sway_pid"; do
        if [[ -n $pid ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [[ -s $work/sway.log ]] && tail -n 20 "$work/sway.log"
    [[ -s $work/game.log ]] && tail -n 20 "$work/game.log"
    exit 1
}

# Runs the command every tenth of a second until it succeeds, for at most $1 seconds.
poll() {
    local tenths=$(($1 * 10)) tenth
    shift
    for ((tenth = 0; tenth < tenths; tenth++)); do "$@" && return 0; sleep 0.1; done
    "$@"
}

# Everything of the session runs as one player: this user, or under root an unprivileged one,
# owner of $work. No X display, no session bus.
mkdir -p "$work/home" "$work/runtime" "$work/game" "$work/shots"
chmod 0700 "$work/runtime"
# Copies, which the player may read wherever the build tree lies.
cp "$game" "$work/game/tessaly"
cp "$(dirname "${BASH_SOURCE[0]}")/rfb_pointer.py" "$work/rfb_pointer.py"
saved=$work/game/Tessaly.dat
as=()
if [[ $(id -u) == 0 ]]; then
    chown -R 64210:64210 "$work"
    as=(setpriv --reuid=64210 --regid=64210 --clear-groups)
fi
# screen-check stays with the caller, its own runtime folder beside.
mkdir -m 0700 "$work/check-runtime"
as+=(env -u DISPLAY -u XAUTHORITY -u WAYLAND_DISPLAY -u SWAYSOCK HOME="$work/home"
    XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/home/state"
    XDG_CONFIG_HOME="$work/home/config" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus")

# The compositor: one headless output of 1920 x 1200 pixels at scale 2, no borders, no XWayland,
# and the focus where it was put, whatever the pointer crosses.
cat >"$work/sway.config" <<'EOF'
output HEADLESS-1 resolution 1920x1200 scale 2
default_border none
default_floating_border none
xwayland disable
focus_follows_mouse no
EOF
"${as[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$work/sway.config" >"$work/sway.log" 2>&1 &
sway_pid=$!
sockets_made() {
    compgen -G "$work/runtime/sway-ipc.*.sock" >/dev/null &&
        compgen -G "$work/runtime/wayland-[0-9]" >/dev/null
}
poll 20 sockets_made || fail "sway made no sockets"
wayland=$(compgen -G "$work/runtime/wayland-[0-9]" | head -n 1)
ipc=$(compgen -G "$work/runtime/sway-ipc.*.sock" | head -n 1)
as+=(WAYLAND_DISPLAY="${wayland##*/}" SWAYSOCK="$ipc")
sway_answers() { "${as[@]}" swaymsg -t get_version >/dev/null 2>&1; }
poll 20 sway_answers || fail "sway does not answer on $ipc"

# A virtual keyboard kept in the seat for the whole session: the game has a keyboard from its
# start, and the keys of every later wtype reach it (a client that meets a keyboard only as
# wtype adds one would miss the first keys).
"${as[@]}" wtype -s 86400000 >"$work/holder.log" 2>&1 &
holder=$!
seat_has_keyboard() { "${as[@]}" swaymsg -t get_seats | grep -q '"type": "keyboard"'; }
poll 20 seat_has_keyboard || fail "the seat got no virtual keyboard"

# The mouse: wayvnc's virtual pointer, taking its moves and clicks on a Unix socket.
"${as[@]}" wayvnc --unix-socket --output=HEADLESS-1 "$work/runtime/vnc.sock" \
    >"$work/wayvnc.log" 2>&1 &
vnc=$!
seat_has_pointer() {
    [[ -S $work/runtime/vnc.sock ]] && "${as[@]}" swaymsg -t get_seats | grep -q '"type": "pointer"'
}
poll 20 seat_has_pointer || fail "wayvnc gave the seat no virtual pointer: $(cat "$work/wayvnc.log")"

# The game's window in sway's tree, "x y" of its inside in the output's logical pixels, once it
# is mapped, focused and its inside 452 x 500.
window_place() {
    "${as[@]}" swaymsg -t get_tree | "$python" -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("pid") == int(sys.argv[1]) and node.get("app_id") == "io.tessaly.Tessaly":
        rect, inside = node["rect"], node["window_rect"]
        if node.get("focused") and node.get("visible") and \
                (inside["width"], inside["height"]) == (452, 500):
            print(rect["x"] + inside["x"], rect["y"] + inside["y"])
' "$app"
}

# What has the focus in sway's tree, for a failure's report.
focused_window() {
    "${as[@]}" swaymsg -t get_tree | "$python" -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
print([(n.get("type"), n.get("name"), n.get("app_id")) for n in walk(json.load(sys.stdin))
       if n.get("focused")])'
}

# The window's inside as grim takes it, at the output's scale, in $work/shots/inside.ppm.
shoot() {
    "${as[@]}" grim -t ppm -g "$left,$top 452x500" "$work/shots/inside.ppm"
}

# Waits until the window's inside shows the whole board of 2 x sprites (and, given "X Y N", tile
# N on cell (X, Y)).
board_at_2x() {
    shoot && XDG_RUNTIME_DIR=$work/check-runtime \
        "$tools/screen-check" --scaled-board "$work/shots/inside.ppm" 2 "$@" >"$work/check" 2>&1
}
wait_board() {
    poll 30 board_at_2x "$@" || fail "the window did not show $*: $(cat "$work/check")"
    cat "$work/check"
}

start_game() {
    (cd "$work/game" && exec "${as[@]}" QT_QPA_PLATFORM=wayland ./tessaly) >>"$work/game.log" 2>&1 &
    app=$!
    has_window() { [[ -n $(window_place) ]]; }
    poll 30 has_window || fail "the game (pid $app) showed no focused 452 x 500 window"
    read -r left top <<<"$(window_place)"
}

# The pointer's steps ("press X Y" and so on, X and Y the centre of cell (X, Y) of the board),
# in the output's pixels, twice the window's.
pointer() {
    local args=() what x y
    while (($# >= 3)); do
        what=$1 x=$((2 * (left + 2 + 32 * $2 + 16))) y=$((2 * (top + 50 + 32 * $3 + 16)))
        args+=("$what,$x,$y")
        shift 3
    done
    "${as[@]}" "$python" "$work/rfb_pointer.py" "$work/runtime/vnc.sock" \
        "${args[@]}" "$@" || fail "could not drive the pointer"
}

keys() {
    local args=() key
    for key in "$@"; do args+=(-k "$key"); done
    "${as[@]}" wtype "${args[@]}" || fail "wtype could not send $*"
}

close_game() {
    keys Escape
    is_gone() { ! kill -0 "$app" 2>/dev/null; }
    poll 30 is_gone || fail "Escape did not close the game; sway's focus: $(focused_window)"
    local status=0
    wait "$app" || status=$?
    app=''
    [[ $status == 0 ]] || fail "the game exited with status $status"
}

# Line $1 of the saved file, without its CR LF; Kind or Num (grid $2: 0 or 1) of cell ($3, $4).
saved_line() { sed -n "${1}p" "$saved" | tr -d '\r'; }
saved_cell() { saved_line $((2 + 14 * $1 + $3)) | cut -d, -f $(($2 + 1)); }

# The first run deals the default puzzle and must draw it from the 2 x sprites.
start_game
echo "window inside at ($left, $top) of the output, scale 2"
wait_board
close_game
[[ -f $saved ]] || fail "the first run saved no game"

# A place in twips that pixels of 15 twips would round (1234 / 15 = 82.3): kept as it is.
"${as[@]}" sed -i -E '1s/^-?[0-9]+,-?[0-9]+,/1234,567,/' "$saved"
[[ $(saved_line 1) == 1234,567,* ]] || fail "could not set the saved place: $(saved_line 1)"

# The play area and a tile outside it, from the saved game.
width=$(($(saved_line 1 | cut -d, -f5) + 2))
height=$(($(saved_line 1 | cut -d, -f6) + 2))
x1=$(((12 - width) / 2 + 1)) y1=$(((12 - height) / 2 + 1))
[[ $(saved_cell 0 "$x1" "$y1") == 1 ]] || fail "($x1, $y1) is no empty play-area cell"
# "X Y N" of each tile on the board, row by row.
tiles() {
    local x y
    for ((y = 0; y < 14; y++)); do
        for ((x = 0; x < 14; x++)); do
            [[ $(saved_cell 0 "$x" "$y") == 5 ]] && echo "$x $y $(saved_cell 1 "$x" "$y")"
        done
    done
}
mapfile -t dealt < <(tiles)
((${#dealt[@]} >= 2)) || fail "the saved game has fewer than two tiles to move"
read -r tx ty number <<<"${dealt[0]}"
read -r mx my mouse_number <<<"${dealt[1]}"

# Steps of the cursor from cell ($1, $2) to ($3, $4).
steps() {
    local dx=$(($3 - $1)) dy=$(($4 - $2)) i
    for ((i = 0; i < ${dx#-}; i++)); do ((dx > 0)) && echo Right || echo Left; done
    for ((i = 0; i < ${dy#-}; i++)); do ((dy > 0)) && echo Down || echo Up; done
}

# The move: a first arrow only shows the cursor, on the area's top-left cell; walk to the tile, lift
# it with Space, walk back, drop it with Space, and Tab the focus on so that no ring covers it.
start_game
wait_board
mapfile -t there < <(steps "$x1" "$y1" "$tx" "$ty")
mapfile -t back < <(steps "$tx" "$ty" "$x1" "$y1")
keys Right "${there[@]}" space "${back[@]}" space Tab
wait_board "$x1" "$y1" "$number"

# The mouse: press on the second tile, drag it by way of the clue above the area into the cell
# right of the first, release, and take the pointer off the window so that no tooltip shows.
pointer move "$mx" "$my" press "$mx" "$my" move "$x1" $((y1 - 1)) move $((x1 + 1)) "$y1" \
    release $((x1 + 1)) "$y1" move,0,0
wait_board $((x1 + 1)) "$y1" "$mouse_number"
close_game

[[ $(saved_cell 0 "$x1" "$y1"),$(saved_cell 1 "$x1" "$y1") == 5,$number ]] ||
    fail "the saved game lacks tile $number on ($x1, $y1)"
[[ $(saved_cell 0 "$tx" "$ty") == 0 ]] || fail "the saved game still has a tile on ($tx, $ty)"
echo "tile $number moved from ($tx, $ty) to ($x1, $y1) with the keys, and saved"
[[ $(saved_cell 0 $((x1 + 1)) "$y1"),$(saved_cell 1 $((x1 + 1)) "$y1") == 5,$mouse_number ]] ||
    fail "the saved game lacks tile $mouse_number on ($((x1 + 1)), $y1)"
[[ $(saved_cell 0 "$mx" "$my") == 0 ]] || fail "the saved game still has a tile on ($mx, $my)"
echo "tile $mouse_number dragged from ($mx, $my) to ($((x1 + 1)), $y1) with the mouse, and saved"
[[ $(saved_line 1) == 1234,567,* ]] || fail "the saved place became $(saved_line 1)"
echo "the saved place 1234,567 came through the Wayland run unchanged"
