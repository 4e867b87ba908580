#!/usr/bin/env bash
# Several copies of the built game on one save file, under a private X server with openbox:
# a second start brings the running copy's window back to the front and exits at once, changing
# nothing; a copy killed with SIGKILL (a stale lock) or hung does not keep the next from starting.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    # The games first, the X server last.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -CONT "${pids[i]}" 2>/dev/null || true
        kill "${pids[i]}" 2>/dev/null || true
    done
    end_session
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
game_environment
start_xvfb
start_openbox

copy_game "$game"

# Starts a copy in the background; its pid in $started, its window in $window.
start_copy() {
    start_game 2>>"$work/stderr" || fail "a copy did not start"
    started=$app window=$win
    pids+=("$started")
}
visible_windows() { xdotool search --onlyvisible --name '^Tessaly$' 2>/dev/null | wc -l; }
close_copy() {  # pid window
    xdotool windowactivate --sync "$2" key Escape
    ended_within "$1" 10 || fail "Escape did not close copy $1"
    game_ended "$1"
    [[ $status == 0 ]] || fail "copy $1 exited with status $status"
}
# Runs a second copy in the foreground; its exit status in $status, its run time in $ms.
second_copy() {
    local t0=$(date +%s%N)
    status=0
    timeout 10 "$work/game/tessaly" 2>>"$work/stderr" || status=$?
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
}

# A running copy with a changed board (width "4"), minimised.
start_copy
first=$started first_window=$window
xdotool windowactivate --sync "$first_window" key alt+w Down
xdotool windowminimize --sync "$first_window"
[[ $(visible_windows) == 0 ]] || fail "the first window did not minimise"

second_copy
echo "second copy: status $status after $ms ms"
[[ $status == 0 ]] || fail "the second copy exited with status $status"
(( ms < 2000 )) || fail "the second copy took $ms ms"
kill -0 "$first" 2>/dev/null || fail "the first copy is gone"
one_window_shown() { [[ $(visible_windows) == 1 ]]; }
poll 5 one_window_shown || fail "the first window was not brought back"
[[ $(xdotool getactivewindow) == "$first_window" ]] || fail "the first window is not active"
[[ ! -e $saved ]] || fail "the second copy wrote a game"
[[ -z $(ls -A "$work/state" 2>/dev/null) ]] || fail "the second copy made files in the state folder"

close_copy "$first" "$first_window"
[[ $(saved_line "$saved" 1 | cut -d, -f5) == 2 ]] || fail "the saved game is not the first copy's: $(saved_line "$saved" 1)"
echo "two copies: the second raised the first and left; the first's game was saved"

# A copy killed outright leaves its lock to the kernel, which lets go of it.
start_copy
kill -KILL "$started"
game_ended "$started"
start_copy
next=$started
close_copy "$next" "$window"
echo "after a copy killed with SIGKILL the next one started and saved"

# A copy that hangs cannot answer: the next one starts after waiting for it.
start_copy
hung=$started hung_window=$window
kill -STOP "$hung"
t0=$(date +%s%N)
start_copy
ms=$(( ($(date +%s%N) - t0) / 1000000 ))
echo "beside a hung copy the next one showed its window after $ms ms"
close_copy "$started" "$window"
kill -CONT "$hung"
close_copy "$hung" "$hung_window"
[[ -z $(leftovers "$work/game") ]] || fail "left behind: $(leftovers "$work/game")"
echo "single instance: ok"
