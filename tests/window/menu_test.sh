#!/usr/bin/env bash
# The game's menu with the built game under openbox, driven by xdotool's real mouse and keys: a
# right press on a tile of the board lifts it and its release drops it, with no menu; a right click
# on the window's margin opens the menu, whose Undo takes the move back; one on the settings row
# opens it, whose Hint puts one tile of the answer in; Shift+F10 on a list and the Menu key on the
# board open it from the keyboard, Escape closes it and leaves the game; its High-contrast numbers
# and Ctrl+Shift+C are kept in the view settings. The saved game at the end holds the hinted tile
# alone.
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
export HOME=$work  # openbox's own settings and cache stay in here
copy_game "$game"
start_xvfb
start_openbox

fail() {
    echo "FAIL: $*"
    exit 1
}

# The game's visible windows other than its main window: the menu while it is open.
popups() {
    xdotool search --all --onlyvisible --pid "$app" '' 2>/dev/null | grep -vx "$win" || true
}
menu_open() {
    menu=$(popups | head -n 1)
    [[ -n $menu ]]
}
menu_closed() { [[ -z $(popups) ]]; }

# The middle of each item of the open menu, top to bottom, in the screen's coordinates: the runs
# of rows of its picture whose left half holds text, dark or greyed (a separator is one row).
menu_items() {
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    import -window "$menu" -depth 8 ppm:"$work/menu.ppm"
    python3 - "$work/menu.ppm" "$X" "$Y" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b"#":
        at = data.index(b"\n", at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
at += 1
width, height = int(fields[1]), int(fields[2])
rows = []
for y in range(height):
    line = data[at + 3 * width * y: at + 3 * width * (y + 1)]
    rows.append(any(sum(line[3 * x: 3 * x + 3]) < 3 * 215 for x in range(8, width // 2)))
items, start = [], None
for y, inked in enumerate(rows + [False]):
    if inked and start is None:
        start = y
    if not inked and start is not None:
        if y - start >= 4:
            items.append((start + y - 1) // 2)
        start = None
x = int(sys.argv[2]) + width // 4
print(" ".join(f"{x},{int(sys.argv[3]) + y}" for y in items))
EOF
}

# Clicks item $1 (from 0) of the open menu, named $2, with the mouse, and waits for it to close.
click_item() {
    local items
    read -r -a items <<<"$(menu_items)"
    ((${#items[@]} == 10)) || fail "the menu shows ${#items[@]} items, not 10"
    xdotool mousemove "${items[$1]%,*}" "${items[$1]#*,}" click 1
    poll 10 menu_closed || fail "the menu stayed open after $2"
}

# The dealt answer on cell ($1, $2), from the saved file: character x of its row's line.
answer() {
    local line code
    line=$(saved_line "$saved" $((30 + $2)))
    printf -v code '%d' "'${line:$1:1}"
    echo $(((code - 32) % 10))
}

close_game() {
    xdotool windowactivate --sync "$win" key Escape
    ended_within "$app" 10 || fail "Escape did not close the game"
    game_ended "$app"
    [[ $status == 0 ]] || fail "the game exited with status $status"
    app=''
}

# The first run deals the default puzzle and saves it, which says where its tiles are.
start_game
close_game
plan_tile_move "$saved" || fail "the dealt game has no tile to move"
first=$(answer "$hx" "$hy")
start_game

# The right button lifts a tile on the board and drops it, as every button does; no menu.
xdotool mousemove --window "$win" $((2 + 32 * mx + 16)) $((50 + 32 * my + 16)) mousedown 3 \
    mousemove --window "$win" $((2 + 32 * hx + 16)) $((50 + 32 * hy + 16)) mouseup 3
board_shows_tile "$win" $((32 * hx)) $((32 * hy)) "$moved" || fail "the right button moved no tile"
menu_closed || fail "a right click on the board opened the menu"
echo "the right button moved tile $moved from ($mx, $my) to ($hx, $hy)"

# A right click on the window's margin, left of the settings row: the menu; its Undo.
xdotool mousemove --window "$win" 4 24 click 3
poll 10 menu_open || fail "a right click on the window's margin opened no menu"
click_item 0 Undo
board_shows_tile "$win" $((32 * hx)) $((32 * hy)) 11 || fail "Undo in the menu left ($hx, $hy) taken"
board_shows_tile "$win" $((32 * mx)) $((32 * my)) "$moved" || fail "Undo did not bring $moved back"
echo "Undo in the menu put tile $moved back"

# The focus on the tile-set list, so that no cursor ring covers the hinted cell; a right click
# on the settings row's Type label: the menu; its Hint, on the empty area, fills its first cell.
xdotool key Tab
xdotool mousemove --window "$win" 60 14 click 3
poll 10 menu_open || fail "a right click on the settings row opened no menu"
click_item 2 Hint
board_shows_tile "$win" $((32 * hx)) $((32 * hy)) "$first" || fail "Hint in the menu showed no $first"
echo "Hint in the menu put tile $first on ($hx, $hy)"

# From the keyboard: Shift+F10 on the list, the Menu key on the board. Escape closes the menu
# alone.
xdotool key shift+F10
poll 10 menu_open || fail "Shift+F10 on a list opened no menu"
xdotool key Escape
poll 10 menu_closed || fail "Escape left the menu open"
is_gone "$app" && fail "Escape in the menu closed the game"
xdotool key shift+Tab Menu
poll 10 menu_open || fail "the Menu key on the board opened no menu"
xdotool key Escape
poll 10 menu_closed || fail "Escape left the menu open"
echo "Shift+F10 and the Menu key opened the menu, Escape closed it"

# High-contrast numbers on through the menu, kept in the view settings; off by their key.
conf=$XDG_CONFIG_HOME/tessaly/tessaly.conf
xdotool mousemove --window "$win" 4 24 click 3
poll 10 menu_open || fail "a right click on the window's margin opened no menu"
click_item 7 "High-contrast numbers"
poll 10 grep -qx 'high-contrast=true' "$conf" || fail "the menu's contrast was not kept: $(cat "$conf")"
xdotool key ctrl+shift+c
poll 10 grep -qx 'high-contrast=false' "$conf" || fail "Ctrl+Shift+C did not turn it off"
echo "high-contrast numbers on through the menu and off by Ctrl+Shift+C, each kept"

close_game
tiles=0
IFS=, read -r _ _ _ _ wp hp <<<"$(saved_line "$saved" 1)"
width=$((wp + 2)) height=$((hp + 2))
x1=$(((12 - width) / 2 + 1)) y1=$(((12 - height) / 2 + 1))
for ((y = y1; y < y1 + height; y++)); do
    for ((x = x1; x < x1 + width; x++)); do
        [[ $(saved_cell "$saved" 0 "$x" "$y") == 5 ]] && tiles=$((tiles + 1))
    done
done
[[ $tiles == 1 && $(saved_cell "$saved" 1 "$hx" "$hy") == "$first" ]] ||
    fail "the saved play area holds $tiles tiles, not the hinted $first alone"
echo "the saved game holds the hinted tile alone"
