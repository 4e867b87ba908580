#!/usr/bin/env bash
# The built game under openbox on a private X server, with keys sent by xdotool: a hint (Ctrl+H)
# puts the first tile of the dealt answer in its cell, and Solve (Ctrl+Shift+H, its question
# answered with Return) puts in every other one; the game saved at Escape holds each.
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

close_game() {
    xdotool windowactivate --sync "$win" key Escape
    ended_within "$app" 10 || fail "Escape did not close the game"
    game_ended "$app"
    [[ $status == 0 ]] || fail "the game exited with status $status"
    app=''
}

# The dealt answer on cell ($1, $2), from the saved file: character x of its row's line.
answer() {
    local line code
    line=$(saved_line "$saved" $((30 + $2)))
    printf -v code '%d' "'${line:$1:1}"
    echo $(((code - 32) % 10))
}

# The first run deals the default puzzle (3 x 3, numbers 1-9) and saves it at Escape.
start_game
close_game
[[ -f $saved ]] || fail "the first run saved no game"
width=$(($(saved_line "$saved" 1 | cut -d, -f5) + 2))
height=$(($(saved_line "$saved" 1 | cut -d, -f6) + 2))
x1=$(((12 - width) / 2 + 1)) y1=$(((12 - height) / 2 + 1))
x2=$((x1 + width - 1)) y2=$((y1 + height - 1))
[[ $(saved_cell "$saved" 0 "$x1" "$y1") == 1 ]] || fail "($x1, $y1) is no empty play-area cell"

# A hint on the empty area, the focus on the tile-set list (so that no cursor ring covers the
# cell): the first cell gets its answer, which has no 0 in 1-9.
start_game
first=$(answer "$x1" "$y1")
xdotool windowactivate --sync "$win" key Tab ctrl+h
board_shows_tile "$win" $((32 * x1)) $((32 * y1)) "$first" || fail "the hint showed no tile $first"
close_game
[[ $(saved_cell "$saved" 0 "$x1" "$y1"),$(saved_cell "$saved" 1 "$x1" "$y1") == 5,$first ]] ||
    fail "the saved game lacks the hinted tile $first on ($x1, $y1)"
echo "a hint put tile $first on ($x1, $y1), and it was saved"

# Solve asks first; Return, in the question openbox gave the focus to, says yes.
start_game
xdotool windowactivate --sync "$win" key ctrl+shift+h
question=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$app" --name '^Solve$' | head -n 1)
[[ -n $question ]] || fail "Ctrl+Shift+H asked no question"
question_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$question" ]]; }
poll 10 question_active || fail "the question did not get the focus"
xdotool key Return
question_gone() { ! xdotool search --all --onlyvisible --pid "$app" --name '^Solve$' >/dev/null; }
poll 10 question_gone || fail "Return did not answer the question"
last=$(answer "$x2" "$y2")
board_shows_tile "$win" $((32 * x2)) $((32 * y2)) "$last" || fail "Solve left ($x2, $y2) without $last"
close_game
for ((y = y1; y <= y2; y++)); do
    for ((x = x1; x <= x2; x++)); do
        [[ $(saved_cell "$saved" 0 "$x" "$y"),$(saved_cell "$saved" 1 "$x" "$y") == 5,$(answer "$x" "$y") ]] ||
            fail "the saved game has ($x, $y) unsolved"
    done
done
echo "Solve put every tile of the answer in place, and the solved board was saved"
