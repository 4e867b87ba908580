#!/usr/bin/env bash
# Ends the built game in every way a session can end other than its own close: SIGTERM, SIGHUP,
# SIGINT, SIGQUIT, its X server killed, its window destroyed by another client. Each time the
# game has just moved a tile into the play area and is holding another: Tessaly.dat must hold
# the move with the held tile back in its cell, no temporary file may be left, a signal must
# end the game with that signal's status (and SIGQUIT with no core file), and the game must not
# linger without its window.
set -euo pipefail
game=$1
destroy=$2
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
app=''
cleanup() {
    [[ -n $app ]] && kill -KILL "$app" 2>/dev/null || true
    end_session
}
trap cleanup EXIT
game_environment
copy_game "$game"
failures=0
fail() {
    echo "FAIL ($ending): $*"
    failures=$((failures + 1))
}

start_game() {
    # Started from its own folder with core files allowed: a SIGQUIT must still leave none. A
    # script's background job starts with SIGINT and SIGQUIT ignored, a desktop's program not.
    (cd "$work/game" && ulimit -c unlimited && exec env --default-signal=INT,QUIT ./tessaly) &
    app=$!
    win=$(game_window)
    [[ -n $win ]] || { echo "no window"; exit 1; }
    sleep 0.5
}

# Cell (x, y) of the board, in the window's coordinates: inside its 2-pixel border, under the
# 48-pixel settings row.
cell_point() {
    echo $((2 + 32 * $1 + 16)) $((50 + 32 * $2 + 16))
}

start_xvfb
# A first run, closed by Escape, leaves the game that every case below starts from.
ending=Escape
start_game
xdotool windowfocus --sync "$win" key Escape
ended_within "$app" 10 || { echo "Escape did not close the game"; exit 1; }
wait "$app" || { echo "the game exited with an error"; exit 1; }
app=''
[[ -f $saved ]] || { echo "Escape saved no game"; exit 1; }

for ending in SIGTERM SIGHUP SIGINT SIGQUIT x-server-killed window-destroyed; do
    before=$work/before.dat
    cp "$saved" "$before"
    # From the file: the first two tiles outside the play area and its first empty cell. The
    # area's bounds follow from the width and height list positions, the line's last two fields.
    IFS=, read -r _ _ _ _ wp hp <<<"$(saved_line "$before" 1)"
    x1=$(((12 - wp) / 2)) y1=$(((12 - hp) / 2))
    x2=$((x1 + wp + 1)) y2=$((y1 + hp + 1))
    tiles=()
    hole=''
    for y in $(seq 0 13); do
        for x in $(seq 0 13); do
            kind=$(saved_cell "$before" 0 "$x" "$y")
            outside=$((x < x1 || x > x2 || y < y1 || y > y2))
            [[ $kind == 5 && $outside == 1 && ${#tiles[@]} -lt 2 ]] && tiles+=("$x $y")
            [[ $kind == 1 && -z $hole ]] && hole="$x $y"
        done
    done
    [[ ${#tiles[@]} -eq 2 && -n $hole ]] || { echo "no tiles or hole to play with"; exit 1; }
    read -r mx my <<<"${tiles[0]}"
    read -r hx hy <<<"$hole"
    read -r kx ky <<<"${tiles[1]}"
    moved=$(saved_cell "$before" 1 "$mx" "$my")
    kept=$(saved_cell "$before" 1 "$kx" "$ky")

    failed_before=$failures
    start_game
    read -r px py < <(cell_point "$mx" "$my")
    read -r qx qy < <(cell_point "$hx" "$hy")
    xdotool mousemove --window "$win" "$px" "$py" mousedown 1 \
        mousemove --window "$win" "$qx" "$qy" mouseup 1
    read -r px py < <(cell_point "$kx" "$ky")
    xdotool mousemove --window "$win" "$px" "$py" mousedown 1 \
        mousemove --window "$win" "$qx" "$((qy + 40))"
    sleep 0.5

    expected=0
    case $ending in
        SIG*)
            kill -s "${ending#SIG}" "$app"
            expected=$((128 + $(kill -l "${ending#SIG}")))
            ;;
        x-server-killed)
            stop_xvfb
            expected=1
            ;;
        window-destroyed)
            "$destroy" "$win"
            ;;
    esac
    if ! ended_within "$app" 10; then
        fail "the game lingers"
        kill -KILL "$app"
    fi
    status=0
    wait "$app" || status=$?
    app=''
    [[ $status == "$expected" ]] || fail "exit status $status, expected $expected"
    [[ $(saved_cell "$saved" 0 "$hx" "$hy") == 5 && $(saved_cell "$saved" 1 "$hx" "$hy") == "$moved" ]] ||
        fail "the moved tile is not in the saved game"
    [[ $(saved_cell "$saved" 0 "$mx" "$my") == 0 ]] || fail "the moved tile's cell is not free"
    [[ $(saved_cell "$saved" 0 "$kx" "$ky") == 5 && $(saved_cell "$saved" 1 "$kx" "$ky") == "$kept" ]] ||
        fail "the held tile is not back in its cell"
    [[ -z $(leftovers "$work/game") ]] || fail "left behind: $(leftovers "$work/game")"
    if compgen -G "$work/game/core*" >/dev/null; then
        fail "a core file was left"
        rm -f "$work"/game/core*
    fi
    [[ $failures == "$failed_before" ]] && echo "$ending: status $status, game saved"
    [[ -n $xvfb ]] || start_xvfb
done
[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
