#!/usr/bin/env bash
# A tile carried through a deal that took its cell, with the built game under openbox: from a
# saved 2 x 2 game with a 7 on (2, 6), the 7 is lifted by the keys (Space) or held by the mouse
# button, Enter deals, and a choice of "8" in the width list deals again, which makes (2, 6) the
# clue of row 6. The game then ends by Escape, by the window's close (Alt+F4: openbox sends
# WM_DELETE_WINDOW) or by SIGTERM. Each time the file afterwards holds the whole 8 x 2 game and
# the carried 7: 17 tiles, on the floor nearest to (2, 6).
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
export HOME=$work  # openbox's own settings (Alt+F4 closes) and cache stay in here
copy_game "$game"
start_xvfb
start_openbox
failures=0
fail() {
    echo "FAIL ($case): $*"
    failures=$((failures + 1))
}

# The saved 2 x 2 game, numbers 1-9, its answer rows "7 2" and "2 7", its tiles parked: the 7
# on (2, 6), a 2 on (0, 0), a 2 on (13, 13) and a 7 on (12, 0).
prepared=$work/prepared.dat
python3 - "$prepared" <<'EOF'
import sys
kind = [[0] * 14 for _ in range(14)]
num = [[0] * 14 for _ in range(14)]
ans = [[0] * 14 for _ in range(14)]
for (x, y), a in {(6, 6): 7, (7, 6): 2, (6, 7): 2, (7, 7): 7}.items():
    kind[y][x], ans[y][x] = 1, a
for i in (6, 7):
    kind[i][5], num[i][5] = 2, -9  # row clues
    kind[5][i], num[5][i] = 2, -9  # column clues
    kind[i][8], num[i][8] = 3, -9
    kind[8][i], num[8][i] = 3, -9
for x, y in ((5, 5), (8, 5), (5, 8), (8, 8)):
    kind[y][x] = 4
for (x, y), n in {(2, 6): 7, (0, 0): 2, (13, 13): 2, (12, 0): 7}.items():
    kind[y][x], num[y][x] = 5, n
lines = ["1440,960,0,13,0,0,"]
lines += ["".join(f"{v}," for v in row) for row in kind + num]
lines += ["".join(chr(32 + a) for a in row) for row in ans]
open(sys.argv[1], "w", newline="").write("".join(line + "\r\n" for line in lines))
EOF

# Cell (x, y) of the board, in the window's coordinates: inside its 2-pixel border, under the
# 48-pixel settings row.
cell_point() {
    echo $((2 + 32 * $1 + 16)) $((50 + 32 * $2 + 16))
}

# What the saved file $1 holds against what the game should: every tile of its play area and
# the carried 7, that 7 on the free floor nearest to (2, 6) (the first cell, by distance and
# then in reading order, that was free when it went down); says what is wrong, if anything.
check_saved() {
    awk -F, -v carried=7 -v fx=2 -v fy=6 '
        { sub(/\r$/, "") }
        NR == 1 { w = $5 + 2; h = $6 + 2; x1 = int((12 - $5) / 2); y1 = int((12 - $6) / 2) }
        NR >= 2 && NR <= 15 { for (x = 0; x < 14; x++) kind[x, NR - 2] = $(x + 1) }
        NR >= 16 && NR <= 29 { for (x = 0; x < 14; x++) num[x, NR - 16] = $(x + 1) }
        NR >= 30 && NR <= 43 {
            for (x = 0; x < 14; x++) ans[x, NR - 30] = (ord[substr($0, x + 1, 1)] - 32) % 10
        }
        BEGIN { for (i = 32; i < 127; i++) ord[sprintf("%c", i)] = i }
        END {
            tiles = 0
            for (y = 0; y < 14; y++) for (x = 0; x < 14; x++) if (kind[x, y] == 5) {
                tiles++; have[num[x, y]]++
            }
            if (tiles != w * h + 1) { print tiles " tiles, not " w " x " h " + 1"; exit 1 }
            for (y = y1; y < y1 + h; y++) for (x = x1; x < x1 + w; x++) want[ans[x, y]]++
            want[carried]++
            for (n = 0; n < 10; n++) if (have[n] + 0 != want[n] + 0) {
                print have[n] + 0 " tiles numbered " n ", not " want[n] + 0; exit 1
            }
            if (kind[fx, fy] != 2) { print "(" fx ", " fy ") is no clue: the deal did not take it"; exit 1 }
            # The cells outside the area by distance, then reading order: the carried tile went
            # to one that now holds a 7 and comes before every cell still free.
            best = -1
            for (d = 0; d <= 338 && best < 0; d++) {
                for (y = 0; y < 14 && best < 0; y++) for (x = 0; x < 14 && best < 0; x++) {
                    if ((x - fx) ^ 2 + (y - fy) ^ 2 != d) continue
                    if (x >= x1 && x < x1 + w && y >= y1 && y < y1 + h) continue
                    if (kind[x, y] == 0) best = 0
                    else if (kind[x, y] == 5 && num[x, y] == carried) best = 1
                }
            }
            if (best != 1) { print "no 7 nearer (2, 6) than its nearest free floor"; exit 1 }
        }' "$1"
}

# case | how the 7 is held | how the game ends | its exit status
cases='keys-then-Escape|keys|Escape|0
keys-then-close|keys|close|0
keys-then-SIGTERM|keys|SIGTERM|143
mouse-then-Escape|mouse|Escape|0
mouse-then-close|mouse|close|0
mouse-then-SIGTERM|mouse|SIGTERM|143'
while IFS='|' read -r -u 9 case holding ending expected; do
    failed_before=$failures
    cp "$prepared" "$saved"
    start_game
    board_shows_tile "$win" 64 192 7 || { echo "FAIL ($case): the prepared game is not shown"; exit 1; }
    if [[ $holding == keys ]]; then
        # The first key shows the cursor on the play area's first cell, (6, 6); four steps left
        # reach (2, 6); Space lifts the 7, and Up carries it to (2, 5), under the cursor's ring,
        # leaving Floor (sprite 10) behind.
        xdotool windowactivate --sync "$win" key Left Left Left Left Left space Up
        board_shows_tile "$win" 64 192 10 || { echo "FAIL ($case): the keys lifted no 7"; exit 1; }
    else
        read -r px py < <(cell_point 2 6)
        read -r qx qy < <(cell_point 2 4)
        xdotool windowactivate --sync "$win" mousemove --window "$win" "$px" "$py" mousedown 1 \
            mousemove --window "$win" "$qx" "$qy"
        board_shows_tile "$win" 64 128 7 || { echo "FAIL ($case): the mouse holds no 7"; exit 1; }
    fi
    # Enter deals (the 7 stays held); then Alt+W and End choose "8" in the width list, which
    # deals the 8 x 2 area of columns 3 to 10, its row 6 clue on (2, 6): once that shows, both
    # deals are done.
    xdotool key Return alt+w End
    board_shows_tile "$win" 64 192 12 || { echo "FAIL ($case): no deal of width 8 took (2, 6)"; exit 1; }
    case $ending in
        Escape) xdotool key Escape ;;
        close) xdotool key alt+F4 ;;
        SIGTERM) kill -TERM "$app" ;;
    esac
    if ! ended_within "$app" 10; then
        fail "the game did not end on $ending"
        kill -KILL "$app"
    fi
    game_ended "$app"
    app=''
    [[ $status == "$expected" ]] || fail "exit status $status, expected $expected"
    [[ $(saved_line "$saved" 1 | cut -d, -f3-6) == 0,13,6,0 ]] ||
        fail "saved with the lists $(saved_line "$saved" 1 | cut -d, -f3-6), not 0,13,6,0"
    if ! wrong=$(check_saved "$saved"); then
        fail "$wrong"
    fi
    [[ -z $(leftovers "$work/game") ]] || fail "left behind: $(leftovers "$work/game")"
    [[ $failures == "$failed_before" ]] && echo "$case: status $status, 17 tiles saved, the 7 among them"
done 9<<<"$cases"
[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
