#!/usr/bin/env bash
# Ends the built game in every way a session can end other than its own close: SIGTERM, SIGHUP,
# SIGINT, SIGQUIT, its X server killed, its window destroyed by another client. Each time the
# game has just been moved on the screen, has moved a tile into the play area and is holding
# another: Tessaly.dat must hold the move with the held tile back in its cell and the window's
# new place, no temporary file nor the socket later copies ask on (in the runtime folder, or in
# /tmp/tessaly-UID without one) may be left, a signal must end the game with that signal's status
# (and SIGQUIT with no core, where one could be written), and the game must not linger without
# its window. A signal that was ignored when the game started (as nohup does) stays ignored: the
# game plays on, and Escape ends it.
#
# Every case ends with mouse button 1 still down, as the held tile's drag leaves it, on a server
# that does not reset: the next case must play all the same (start_game releases it).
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

# What comes before the game on its command line, in $dumpable: cores allowed, also under
# AddressSanitizer (which otherwise sets its own soft limit to 0), since a SIGQUIT must still
# leave none; and the signals named in $1 with their default action, as a desktop starts a
# program, whatever this script was started with.
dumpable_with_default() {
    dumpable=(prlimit --core=unlimited env --default-signal="$1"
        "ASAN_OPTIONS=${ASAN_OPTIONS}:disable_coredump=0")
}

# Cell (x, y) of the board, in the window's coordinates: inside its 2-pixel border, under the
# 48-pixel settings row.
cell_point() {
    echo $((2 + 32 * $1 + 16)) $((50 + 32 * $2 + 16))
}

start_xvfb
# A first run, closed by Escape, leaves the game that every case below starts from.
ending=Escape
dumpable_with_default INT,QUIT
start_game "${dumpable[@]}"
xdotool windowfocus --sync "$win" key Escape
ended_within "$app" 10 || { echo "Escape did not close the game"; exit 1; }
game_ended "$app"
[[ $status == 0 ]] || { echo "the game exited with status $status"; exit 1; }
app=''
[[ -f $saved ]] || { echo "Escape saved no game"; exit 1; }
# Every case starts from it: each fills one cell of the 3 x 3 area, which has too few for all.
cp "$saved" "$work/first.dat"

# Where a core could be written, one is: the same setting, a program that does not handle
# SIGQUIT. Otherwise the game's "no core" below would prove nothing.
(cd "$work/game" && exec "$tools/report-exit" "$work/control" "${dumpable[@]}" \
    /usr/bin/python3 -c 'import os, signal; os.kill(os.getpid(), signal.SIGQUIT)') || true
[[ $(sed -n 2p "$work/control") == "signal 3 core" ]] ||
    { echo "no core where one could be written: $(sed -n 2p "$work/control")"; exit 1; }
rm -f "$work"/game/core*

# ending | the signal the game starts with ignored ("-" for none), and what else comes before the
# game | how it ends once the signal is sent. With the runtime folder unset, the socket later
# copies ask on is in /tmp/tessaly-UID.
cases='SIGTERM||the signal
SIGHUP||the signal
SIGINT||the signal
SIGQUIT||the signal
SIGTERM-runtime-folder-unset|- env -u XDG_RUNTIME_DIR|the signal
x-server-killed||its display gone
window-destroyed||its window gone
SIGHUP-under-nohup|HUP nohup|Escape
SIGINT-ignored-from-the-start|INT env --ignore-signal=INT|Escape'
# The socket of this game's lock, in the runtime folder or in /tmp: made at the start, and gone
# once the game has ended, however it ended.
hash=$(printf '%s' "$(realpath -m "$work/game/Tessaly.dat.lock")" | sha256sum | cut -c 1-20)
sockets=("$XDG_RUNTIME_DIR/tessaly-$hash" "/tmp/tessaly-$(id -u)/$hash")
socket_left() {
    local socket
    for socket in "${sockets[@]}"; do [[ -e $socket ]] && echo "$socket"; done
    return 0
}
place=0
while IFS='|' read -r -u 9 ending ignoring _; do
    read -r ignored wrapper <<<"$ignoring"
    before=$work/before.dat
    cp "$work/first.dat" "$saved"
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
    defaults=INT,QUIT
    [[ $ignored == INT ]] && defaults=QUIT
    dumpable_with_default "$defaults"
    read -ra before_game <<<"${wrapper:-}"
    start_game "${before_game[@]}" "${dumpable[@]}"
    [[ -n $(socket_left) ]] || fail "the game listens on no socket at ${sockets[*]}"
    # Each case puts the window somewhere else: the save must keep where it was last moved.
    place=$((place + 1))
    wx=$((40 * place)) wy=$((20 * place))
    xdotool windowmove --sync "$win" "$wx" "$wy"
    read -r px py < <(cell_point "$mx" "$my")
    read -r qx qy < <(cell_point "$hx" "$hy")
    xdotool mousemove --window "$win" "$px" "$py" mousedown 1 \
        mousemove --window "$win" "$qx" "$qy" mouseup 1
    board_shows_tile "$win" $((32 * hx)) $((32 * hy)) "$moved" ||
        { echo "FAIL ($ending): the first drag did not move tile $moved"; exit 1; }
    read -r px py < <(cell_point "$kx" "$ky")
    xdotool mousemove --window "$win" "$px" "$py" mousedown 1 \
        mousemove --window "$win" "$qx" "$((qy + 40))"
    # The held tile is drawn under the pointer, grabbed at its cell's centre.
    board_shows_tile "$win" $((32 * hx)) $((32 * hy + 40)) "$kept" ||
        { echo "FAIL ($ending): tile $kept is not held under the pointer"; exit 1; }
    if [[ $ending == SIGQUIT ]]; then
        soft=$(awk '/^Max core file size/ { print $5 }' "/proc/$app/limits")
        [[ $soft == unlimited ]] || fail "the game could write no core (soft limit $soft)"
    fi

    expected=0
    case $ending in
        *-under-nohup | *-ignored-from-the-start)
            kill -s "$ignored" "$app"
            # The signal arrives before the key: a game it ended would not see Escape.
            xdotool windowfocus --sync "$win" key Escape
            ;;
        SIG*)
            signal=${ending%%-*}
            kill -s "${signal#SIG}" "$app"
            expected=$((128 + $(kill -l "${signal#SIG}")))
            ;;
        x-server-killed*)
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
    game_ended "$app"
    app=''
    [[ $status == "$expected" ]] || fail "exit status $status, expected $expected"
    [[ $core == no-core ]] || fail "the kernel dumped a core"
    [[ $(saved_cell "$saved" 0 "$hx" "$hy") == 5 && $(saved_cell "$saved" 1 "$hx" "$hy") == "$moved" ]] ||
        fail "the moved tile is not in the saved game"
    [[ $(saved_cell "$saved" 0 "$mx" "$my") == 0 ]] || fail "the moved tile's cell is not free"
    [[ $(saved_cell "$saved" 0 "$kx" "$ky") == 5 && $(saved_cell "$saved" 1 "$kx" "$ky") == "$kept" ]] ||
        fail "the held tile is not back in its cell"
    [[ $(saved_line "$saved" 1 | cut -d, -f 1-2) == "$((15 * wx)),$((15 * wy))" ]] ||
        fail "saved at $(saved_line "$saved" 1 | cut -d, -f 1-2), not where it was moved: $((15 * wx)),$((15 * wy))"
    [[ -z $(leftovers "$work/game") ]] || fail "left behind: $(leftovers "$work/game")"
    [[ -z $(socket_left) ]] || fail "its socket is left: $(socket_left)"
    if compgen -G "$work/game/core*" >/dev/null; then
        fail "a core file was left"
        rm -f "$work"/game/core*
    fi
    if [[ -n $xvfb ]]; then
        [[ $("$tools/x-input" buttons) == 1 ]] ||
            fail "button 1 is not left down for the next case"
    fi
    [[ $failures == "$failed_before" ]] && echo "$ending: status $status, game saved"
    [[ -n $xvfb ]] || start_xvfb
done 9<<<"$cases"
[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
